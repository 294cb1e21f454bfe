// Save, load and clone of a document holding a vector of 1,000 value
// objects, beside pugixml's own parse and serialisation of the same text.

#include "Ravlo2/PropertySystem/CPSPersistable.h"
#include "Ravlo2/PropertySystem/CPSPropertiesVectorImpl.h"
#include "Ravlo2/PropertySystem/CPSTemplProp.h"
#include "Ravlo2/PropertySystem/PSRegisterBaseValueClasses.h"
#include "Ravlo2/PropertySystem/PSXmlText.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <memory>
#include <string>

namespace {

class BenchDocument : public CPSPersistable<BenchDocument> {
public:
    static constexpr const char* kClassName = "BenchDocument";
    // The strings are the names under which the map knows the members; a new member has to be
    // added here to be in the map.
    static void DescribeProperties(CPSPropertyMapBuilder<BenchDocument>& map)
    {
        map.Add("sTitle", &BenchDocument::sTitle);
        map.Add("vValues", &BenchDocument::vValues);
    }

    std::string sTitle = "benchmark";
    CPSPropertiesVectorImpl vValues;
};

constexpr int kItems = 1000;

BenchDocument& Document()
{
    // Built on the first call and kept until the process ends. Each benchmark gets here, directly
    // or through DocumentText, before its timed loop, so the value classes are registered before
    // anything is loaded and the building is not timed.
    static BenchDocument* document = [] {
        RegisterBaseValueClasses();
        BenchDocument::GetStaticPropertyMap();
        auto* built = new BenchDocument;
        for (int i = 0; i < kItems; ++i) {
            auto* value = new CPSTemplProp<double>;
            // The values run from 0 to 499.5 in steps of a half, and the number in the name
            // differs too, so no two items are the same.
            value->Init(i * 0.5, 25, 0.1, 1000, 0.1);
            value->SetInfo("Frame rate " + std::to_string(i), 25774, "Destination frame rate.", 25775, true);
            built->vValues.AddItem(value);
        }
        return built;
    }();
    return *document;
}

const std::string& DocumentText()
{
    // Saved once from the shared document; the reference stays valid to the end of the program, so
    // callers can keep it across their loops.
    static const std::string text = SaveToXmlString(&Document());
    return text;
}

struct StringWriter : pugi::xml_writer {
    // pugixml may hand over its output in several pieces, so each one is appended. A writer used
    // for a second document would still hold the first, which is why the loops make a new one each
    // time.
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
    std::string text;
};

void BM_Save(benchmark::State& state)
{
    BenchDocument& document = Document();
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveToXmlString(&document));
    // The rate is in bytes of XML text. DocumentText is called after the loop, so its own save is
    // not timed.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * DocumentText().size()));
}
BENCHMARK(BM_Save)->Unit(benchmark::kMicrosecond);

void BM_Load(benchmark::State& state)
{
    const std::string& text = DocumentText();
    for (auto _ : state) {
        // The unique_ptr destroys the object at the end of each iteration, so the time covers
        // destruction as well as loading.
        std::unique_ptr<CPSDOM> object(CreateFromXmlString(text));
        benchmark::DoNotOptimize(object.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Load)->Unit(benchmark::kMicrosecond);

void BM_Clone(benchmark::State& state)
{
    BenchDocument& document = Document();
    for (auto _ : state) {
        // CloneObject hands the copy out through this pointer, and the unique_ptr below deletes it
        // within the same iteration. If it stays null, there is nothing to delete.
        CPSDOM* copy = nullptr;
        CloneObject(&copy, &document);
        std::unique_ptr<CPSDOM> owned(copy);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_Clone)->Unit(benchmark::kMicrosecond);

void BM_PugiParse(benchmark::State& state)
{
    const std::string& text = DocumentText();
    for (auto _ : state) {
        pugi::xml_document document;
        // load_buffer parses a copy of its own, so the shared text is unchanged for the next
        // iteration. Freeing the parsed tree is part of the time.
        benchmark::DoNotOptimize(document.load_buffer(text.data(), text.size()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PugiParse)->Unit(benchmark::kMicrosecond);

void BM_PugiSerialise(benchmark::State& state)
{
    pugi::xml_document document;
    // Parsed once, before the loop, so that only writing is timed.
    document.load_buffer(DocumentText().data(), DocumentText().size());
    for (auto _ : state) {
        StringWriter writer;
        // format_raw leaves out indentation and line breaks, format_no_declaration the XML
        // declaration.
        document.save(writer, "", pugi::format_raw | pugi::format_no_declaration);
        benchmark::DoNotOptimize(writer.text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * DocumentText().size()));
}
BENCHMARK(BM_PugiSerialise)->Unit(benchmark::kMicrosecond);

// The same walks over pugixml directly, without the COM DOM in between:
// what the property system itself costs. Children are looked up from the
// one left last, since a walk reads them in document order.
class PugiModel : public CPSDOMWriter, public CPSDOMReader {
public:
    // A node is a handle that owns nothing, so the document it comes from must outlive the model.
    explicit PugiModel(pugi::xml_node start) : m_current(start) {}

    LONG BeginElement(const std::string& name) override
    {
        // The new element becomes the current one: attributes and children go into it until the
        // matching EndElement goes back to its parent.
        m_current = m_current.append_child(name.c_str());
        return 0;
    }
    LONG SetAttribute(const std::string& name, const std::string& value) override
    {
        // Appends without looking for an attribute of the same name, so setting a name twice
        // writes it twice.
        m_current.append_attribute(name.c_str()).set_value(value.c_str());
        return 0;
    }
    LONG EndElement() override
    {
        m_current = m_current.parent();
        return 0;
    }
    LONG EnterElement(const std::string& name) override
    {
        // Entering a name repeatedly steps through equal siblings: with children A, B, B, leaving
        // the first B makes the next search start at the second. A lookup from the front alone
        // would return the first B each time.
        pugi::xml_node child;
        // After a step down into another element, m_left belongs to a different parent and says
        // nothing about the children here, so the search starts at the front.
        if (m_left && m_left.parent() == m_current) {
            for (pugi::xml_node n = m_left.next_sibling(); n && !child; n = n.next_sibling())
                if (name == n.name())
                    child = n;
        }
        // Falls back to the first child of that name, which finds elements asked for out of
        // document order. The result 1 therefore means that no child has the name, not that the
        // equal siblings are used up.
        if (!child)
            child = m_current.child(name.c_str());
        if (!child)
            return 1;
        m_current = child;
        return 0;
    }
    // pugixml returns an empty string for a missing attribute, so missing and empty look the same
    // to the caller.
    std::string GetAttribute(const std::string& name) override { return m_current.attribute(name.c_str()).value(); }
    LONG LeaveElement() override
    {
        // Remembered before moving up, for the next EnterElement at the parent's level.
        m_left = m_current;
        m_current = m_current.parent();
        return 0;
    }

private:
    pugi::xml_node m_current;
    pugi::xml_node m_left;
};

void BM_WalkSaveOverPugi(benchmark::State& state)
{
    BenchDocument& document = Document();
    for (auto _ : state) {
        // A new document for each iteration, because the model only appends and would otherwise
        // add to the previous tree.
        pugi::xml_document xml;
        PugiModel model(xml);
        WriteObject(BenchDocument::kClassName, &document, &model);
        StringWriter writer;
        xml.save(writer, "", pugi::format_raw | pugi::format_no_declaration);
        benchmark::DoNotOptimize(writer.text);
    }
}
BENCHMARK(BM_WalkSaveOverPugi)->Unit(benchmark::kMicrosecond);

void BM_WalkLoadOverPugi(benchmark::State& state)
{
    const std::string& text = DocumentText();
    for (auto _ : state) {
        pugi::xml_document xml;
        xml.load_buffer(text.data(), text.size());
        // Starts from a new object each time, so no items of the previous iteration remain.
        // Parsing, building and destroying it are all timed.
        BenchDocument loaded;
        PugiModel model(xml);
        ReadObject(BenchDocument::kClassName, &loaded, &model);
        benchmark::DoNotOptimize(loaded.vValues.GetCount());
    }
}
BENCHMARK(BM_WalkLoadOverPugi)->Unit(benchmark::kMicrosecond);

// The XML library's raw work for a clone: parse the text and write it out.
void BM_PugiParseAndSerialise(benchmark::State& state)
{
    const std::string& text = DocumentText();
    for (auto _ : state) {
        pugi::xml_document document;
        document.load_buffer(text.data(), text.size());
        StringWriter writer;
        document.save(writer, "", pugi::format_raw | pugi::format_no_declaration);
        benchmark::DoNotOptimize(writer.text);
    }
}
BENCHMARK(BM_PugiParseAndSerialise)->Unit(benchmark::kMicrosecond);

} // namespace
