// Format completion through method 5, and which types each role takes.

#include "tests/Support/RecordingSink.h"

#include "Filters/VxADPCMCodec/AdpcmCodecConfig.h"
#include "Platform/Com/ComApi.h"
#include "Platform/DirectShow/Graph/PinQueries.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/FilterInterfaces.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

#pragma pack(push, 1)
// Byte packing puts samplesPerBlock directly behind the format, where a cbSize of 2 says the extra
// bytes lie. Padding between the two would make the tests read a different word from the one a
// codec writes after the header.
struct AdpcmBlock {
    WAVEFORMATEX format;
    WORD samplesPerBlock;
};
#pragma pack(pop)

// Leaves nBlockAlign at 0, so a completion row starts without a block size. Pcm, G726 and Ima set
// it themselves afterwards.
WAVEFORMATEX Wave(WORD tag, WORD channels, DWORD rate, WORD bits, DWORD avg = 0, WORD cbSize = 0)
{
    WAVEFORMATEX w = {};
    w.wFormatTag = tag;
    w.nChannels = channels;
    w.nSamplesPerSec = rate;
    w.nAvgBytesPerSec = avg;
    w.wBitsPerSample = bits;
    w.cbSize = cbSize;
    return w;
}

// Builds the format block as the header plus `extra` zero bytes and overwrites cbSize with
// `extra`, so the length given to SetFormat and the length in the header agree whatever cbSize the
// caller's wave held.
MediaType AudioType(REFGUID subtype, const WAVEFORMATEX& wave, WORD extra = 0)
{
    MediaType mt(MEDIATYPE_Audio, subtype, FORMAT_WaveFormatEx);
    std::vector<BYTE> block(sizeof(WAVEFORMATEX) + extra);
    std::memcpy(block.data(), &wave, sizeof wave);
    reinterpret_cast<WAVEFORMATEX*>(block.data())->cbSize = extra;
    mt.SetFormat(block.data(), static_cast<ULONG>(block.size()));
    return mt;
}

// Derives the sizes from the arguments: 2 channels of 16 bits give a block align of 4, and at
// 44100 Hz 176400 bytes per second.
MediaType Pcm(WORD channels, DWORD rate, WORD bits = 16)
{
    const WORD align = static_cast<WORD>(channels * bits / 8);
    WAVEFORMATEX w = Wave(WAVE_FORMAT_PCM, channels, rate, bits, rate * align);
    w.nBlockAlign = align;
    return AudioType(MEDIASUBTYPE_PCM, w);
}

// The subtype stays G.726 while `tag` sets only wFormatTag, which lets a case build a type whose
// two halves disagree. The byte rate follows the code size: 8000 Hz at 4 bits gives 4000.
MediaType G726(WORD channels, DWORD rate, WORD bits, WORD tag = WAVE_FORMAT_G726_ADPCM)
{
    WAVEFORMATEX w = Wave(tag, channels, rate, bits, rate * bits / 8);
    w.nBlockAlign = 1;
    return AudioType(MediaSubtypeFromFourCC(WAVE_FORMAT_G726_ADPCM), w);
}

// The two extra bytes stay zero, so the samples-per-block word is 0 in these types. The byte rate
// counts half a byte per sample and leaves out block headers, unlike the completed rates in the
// table below.
MediaType Ima(WORD channels, DWORD rate, WORD blockAlign)
{
    WAVEFORMATEX w = Wave(WAVE_FORMAT_IMA_ADPCM, channels, rate, 4, rate * channels / 2);
    w.nBlockAlign = blockAlign;
    return AudioType(MediaSubtypeFromFourCC(WAVE_FORMAT_IMA_ADPCM), w, 2);
}

// Gives each test its own codec filter, its configuration interface and its two pins, so an
// encoder tag or a connection left by one test cannot reach the next.
class AdpcmCodecTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SUCCEEDED also lets S_FALSE through, which COM returns when the thread is already
        // initialised. That result needs its matching CoUninitialize as well.
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
        ASSERT_EQ(S_OK, CoCreateInstance(CLSID_VxAdpcmCodec, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                         filter.ReleaseAndGetVoidAddressOf()));
        ASSERT_EQ(S_OK, filter.As(IID_AdpcmCodecConfig, &config));
        const std::vector<ComPtr<IPin>> inputs = FilterPins(filter, PINDIR_INPUT);
        const std::vector<ComPtr<IPin>> outputs = FilterPins(filter, PINDIR_OUTPUT);
        ASSERT_EQ(1u, inputs.size());
        ASSERT_EQ(1u, outputs.size());
        input = inputs[0];
        output = outputs[0];
    }
    void TearDown() override
    {
        // The interfaces must go before CoUninitialize. Left to the fixture's destructor, which
        // runs after TearDown, they would be released when COM is already shut down on this
        // thread.
        input.Reset();
        output.Reset();
        config.Reset();
        filter.Reset();
        CoUninitialize();
    }

    ComPtr<IBaseFilter> filter;
    ComPtr<AdpcmCodecConfig> config;
    ComPtr<IPin> input;
    ComPtr<IPin> output;
};

// The fields after `result` are expected output and are compared only in rows that succeed. A
// failing row is checked against `in` instead.
struct CompletionCase {
    const char* name;
    WAVEFORMATEX in;
    HRESULT result;
    // Channels and rate may differ from the input: the G.726 row given 2 channels at 44100 Hz
    // expects 1 channel at 8000 Hz.
    WORD channels;
    DWORD rate;
    WORD blockAlign;
    // For IMA this is rate * blockAlign / samplesPerBlock, rounded down: 8000 * 256 / 505 gives
    // 4055. The rates in the IMA inputs, such as 64000 or 1, are deliberately different, so a
    // value merely passed through would fail.
    DWORD avgBytes;
    WORD bits;
    WORD cbSize;
    WORD samplesPerBlock;
};

// IMA blocks: 4 header bytes per channel, then two codes a byte; samples per
// block = (align - 4 * channels) * 2 / channels + 1.
const CompletionCase completionCases[] = {
    {"ima_8k_mono", Wave(WAVE_FORMAT_IMA_ADPCM, 1, 8000, 4, 64000, 2), S_OK, 1, 8000, 256, 4055, 4, 2, 505},
    {"ima_22k_mono", Wave(WAVE_FORMAT_IMA_ADPCM, 1, 22050, 4, 1, 2), S_OK, 1, 22050, 512, 11100, 4, 2, 1017},
    {"ima_44k_stereo", Wave(WAVE_FORMAT_IMA_ADPCM, 2, 44100, 4, 128, 2), S_OK, 2, 44100, 2048, 44251, 4, 2, 2041},
    {"g726_24k", Wave(WAVE_FORMAT_G726_ADPCM, 1, 8000, 3, 3000), S_OK, 1, 8000, 1, 3000, 3, 0, 0},
    {"g726_no_bits_is_32k", Wave(WAVE_FORMAT_G726_ADPCM, 2, 44100, 0, 0), S_OK, 1, 8000, 1, 4000, 4, 0, 0},
    {"ima_six_channels", Wave(WAVE_FORMAT_IMA_ADPCM, 6, 48000, 4, 0, 2), E_INVALIDARG, 6, 48000, 0, 0, 4, 2, 0},
    {"ima_no_rate", Wave(WAVE_FORMAT_IMA_ADPCM, 1, 0, 4, 0, 2), E_INVALIDARG, 1, 0, 0, 0, 4, 2, 0},
    {"ima_without_room", Wave(WAVE_FORMAT_IMA_ADPCM, 1, 8000, 4, 0, 0), E_INVALIDARG, 1, 8000, 0, 0, 4, 0, 0},
    {"pcm", Wave(WAVE_FORMAT_PCM, 1, 8000, 16, 16000), E_INVALIDARG, 1, 8000, 0, 16000, 16, 0, 0},
};

TEST_F(AdpcmCodecTest, CompleteFormatFillsTheBlockInPlace)
{
    for (const CompletionCase& c : completionCases) {
        // 0xBEEF marks the word behind the header, so the test can tell a written
        // samples-per-block value from an untouched one.
        AdpcmBlock block = {c.in, 0xBEEF};
        // Source and destination are the same block, so the method has to cope with its input
        // changing while it writes the result.
        EXPECT_EQ(c.result, config->CompleteFormat(&block.format, &block.format)) << c.name;
        if (FAILED(c.result)) {
            EXPECT_EQ(0, std::memcmp(&block.format, &c.in, sizeof c.in)) << c.name << ": changed on failure";
            continue;
        }
        EXPECT_EQ(c.in.wFormatTag, block.format.wFormatTag) << c.name;
        EXPECT_EQ(c.channels, block.format.nChannels) << c.name;
        EXPECT_EQ(c.rate, block.format.nSamplesPerSec) << c.name;
        EXPECT_EQ(c.blockAlign, block.format.nBlockAlign) << c.name;
        EXPECT_EQ(c.avgBytes, block.format.nAvgBytesPerSec) << c.name;
        EXPECT_EQ(c.bits, block.format.wBitsPerSample) << c.name;
        EXPECT_EQ(c.cbSize, block.format.cbSize) << c.name;
        // A cbSize of 0 means the format owns no bytes behind the header, so the marker must
        // survive. With a cbSize of 2 the word must hold the computed count, such as 505.
        const WORD expectedAfter = c.cbSize ? c.samplesPerBlock : WORD{0xBEEF};
        EXPECT_EQ(expectedAfter, block.samplesPerBlock) << c.name;
    }
}

TEST_F(AdpcmCodecTest, CompleteFormatIntoASeparateBlockAndItsErrors)
{
    WAVEFORMATEX in = Wave(WAVE_FORMAT_IMA_ADPCM, 2, 8000, 4, 0, 2);
    AdpcmBlock out = {};
    // The destination declares its two extra bytes before the call. In the table above, a shared
    // IMA block with cbSize 0 is refused.
    out.format.cbSize = 2;
    ASSERT_EQ(S_OK, config->CompleteFormat(&in, &out.format));
    // Two channels at 8000 Hz double the mono block of 256 bytes. The count per channel stays the
    // same: (512 - 8) * 2 / 2 + 1 = 505.
    EXPECT_EQ(512, out.format.nBlockAlign);
    EXPECT_EQ(505, out.samplesPerBlock);
    EXPECT_EQ(0, in.nBlockAlign);
    EXPECT_EQ(E_POINTER, config->CompleteFormat(nullptr, &out.format));
    EXPECT_EQ(E_POINTER, config->CompleteFormat(&in, nullptr));
    EXPECT_EQ(E_NOTIMPL, config->Reserved4());
}

TEST_F(AdpcmCodecTest, EncoderFormatIsOneOfTheTwoTagsChosenBeforeConnecting)
{
    EXPECT_EQ(E_INVALIDARG, config->SetEncoderFormat(WAVE_FORMAT_PCM));
    EXPECT_EQ(E_INVALIDARG, config->SetEncoderFormat(0));
    EXPECT_EQ(S_OK, config->SetEncoderFormat(WAVE_FORMAT_IMA_ADPCM));
    EXPECT_EQ(S_OK, config->SetEncoderFormat(WAVE_FORMAT_G726_ADPCM));

    // The source has no samples because only the connection matters. Its type, 8000 Hz mono PCM,
    // suits the G.726 encoder role selected last.
    ComPtr<IBaseFilter> source(new TestSupport::PushSource(Pcm(1, 8000), {}));
    ComPtr<IPin> out = FilterPins(source, PINDIR_OUTPUT).front();
    ASSERT_EQ(S_OK, out->Connect(input, nullptr));
    // IMA was accepted a moment ago, so the tag itself cannot be the reason for this refusal; the
    // connected input is.
    EXPECT_EQ(VFW_E_ALREADY_CONNECTED, config->SetEncoderFormat(WAVE_FORMAT_IMA_ADPCM));
    // Disconnect clears only the pin it is called on, so both ends have to be told.
    out->Disconnect();
    input->Disconnect();
}

struct AcceptCase {
    const char* name;
    MediaType type;
    WORD role; // 0 for the decoder, else the encoder's tag
    bool accepted;
};

TEST_F(AdpcmCodecTest, EachRoleTakesOnlyItsInputs)
{
    // The small IMA block holds 8 bytes, which two 4-byte channel headers use up completely,
    // leaving no room for codes. The other refused rows mostly change one property of an accepted
    // type.
    const AcceptCase cases[] = {
        {"decoder_g726", G726(1, 8000, 4), 0, true},
        {"decoder_g726_2bit", G726(1, 8000, 2), 0, true},
        {"decoder_g726_stereo", G726(2, 8000, 4), 0, false},
        {"decoder_g726_6bit", G726(1, 8000, 6), 0, false},
        {"decoder_tag_differs_from_subtype", G726(1, 8000, 4, WAVE_FORMAT_IMA_ADPCM), 0, false},
        {"decoder_ima", Ima(2, 44100, 2048), 0, true},
        {"decoder_ima_block_too_small", Ima(2, 44100, 8), 0, false},
        {"decoder_pcm", Pcm(1, 8000), 0, false},
        {"g726_encoder_pcm_8k_mono", Pcm(1, 8000), WAVE_FORMAT_G726_ADPCM, true},
        {"g726_encoder_pcm_16k", Pcm(1, 16000), WAVE_FORMAT_G726_ADPCM, false},
        {"g726_encoder_pcm_stereo", Pcm(2, 8000), WAVE_FORMAT_G726_ADPCM, false},
        {"g726_encoder_pcm_8bit", Pcm(1, 8000, 8), WAVE_FORMAT_G726_ADPCM, false},
        {"g726_encoder_g726", G726(1, 8000, 4), WAVE_FORMAT_G726_ADPCM, false},
        {"ima_encoder_pcm_44k_stereo", Pcm(2, 44100), WAVE_FORMAT_IMA_ADPCM, true},
        {"ima_encoder_pcm_11k_mono", Pcm(1, 11025), WAVE_FORMAT_IMA_ADPCM, true},
        {"ima_encoder_pcm_six_channels", Pcm(6, 48000), WAVE_FORMAT_IMA_ADPCM, false},
    };
    // Every row gets a new codec, because a tag set for one row would otherwise decide the role in
    // the next. Role 0 leaves the new filter as created, which is the decoder.
    for (const AcceptCase& c : cases) {
        ComPtr<IBaseFilter> fresh;
        ASSERT_EQ(S_OK, CoCreateInstance(CLSID_VxAdpcmCodec, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                         fresh.ReleaseAndGetVoidAddressOf()));
        if (c.role) {
            ComPtr<AdpcmCodecConfig> freshConfig;
            ASSERT_EQ(S_OK, fresh.As(IID_AdpcmCodecConfig, &freshConfig));
            ASSERT_EQ(S_OK, freshConfig->SetEncoderFormat(c.role));
        }
        // The exact code is compared because S_FALSE, the refusal, also counts as success for
        // SUCCEEDED.
        EXPECT_EQ(c.accepted ? S_OK : S_FALSE, FilterPins(fresh, PINDIR_INPUT).front()->QueryAccept(&c.type)) << c.name;
    }
}

} // namespace
