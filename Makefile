# Entry points: `make demo`, `make test`, `make sanitize`, `make bench`.
BUILD      ?= build
SAN_BUILD  ?= build-sanitize
TSAN_BUILD ?= build-tsan
JOBS       ?= $(shell nproc)
CMAKE_GEN  := -G Ninja

.PHONY: all deps configure build demo test sanitize tsan bench clean

all: build

deps:
	@bash tools/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# A short clip converted by the example host into PSP, 3GPP, MPEG-2 and FLV
# files under $(BUILD)/demo.
demo: build
	@bash examples/convert/demo.sh $(BUILD)

test: build
	cd $(BUILD) && ctest --output-on-failure --timeout 600 -j $(JOBS)

# AddressSanitizer and UndefinedBehaviorSanitizer over every test, then
# ThreadSanitizer over the tests labelled "threads".
sanitize: deps
	cmake -S . -B $(SAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DRAVLO_SANITIZE=ON
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure --timeout 900 -j $(JOBS)
	$(MAKE) tsan

tsan: deps
	cmake -S . -B $(TSAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DRAVLO_TSAN=ON
	cmake --build $(TSAN_BUILD) -j $(JOBS)
	cd $(TSAN_BUILD) && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure --timeout 900 -j $(JOBS) -L threads --no-tests=ignore

bench: build
	@set -e; for b in $(BUILD)/bin/*Benchmark; do echo "== $$b"; "$$b"; done
	@echo "== conversion benchmark"; bash bench/Conversion/conversion-benchmark.sh $(BUILD)/bin
	@echo "== batch conversion benchmark"; bash bench/BatchConversion/batch-conversion-benchmark.sh $(BUILD)/bin

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(TSAN_BUILD)
