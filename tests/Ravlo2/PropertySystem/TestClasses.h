/*
 * Declares the objects that the property system tests save, load, copy and listen to. In each
 * class DescribeProperties pairs a key with a member, and the static map built from these pairs is
 * shared by all objects of the class. The keys are the names seen in the XML text, so changing one
 * changes what documents can be read. TestSource and TestStream hold further objects, while
 * TestOwner joins its members to one change handler.
 */
#pragma once
// Small persistable classes shaped like the job description and settings
// classes that use the property system.

#include "Ravlo2/PropertySystem/CPSByteBuffer.h"
#include "Ravlo2/PropertySystem/CPSEnumeration.h"
#include "Ravlo2/PropertySystem/CPSPersistable.h"
#include "Ravlo2/PropertySystem/CPSPropertiesVectorImpl.h"
#include "Ravlo2/PropertySystem/CPSTemplProp.h"
#include "Ravlo2/PropertySystem/CVXBPSObjectContainer.h"
#include "Ravlo2/PropertySystem/PROP_BOOL.h"
#include "Ravlo2/PropertySystem/PROP_STRING.h"

#include <string>
#include <vector>

class TestSegment : public CPSPersistable<TestSegment> {
public:
    static constexpr const char* kClassName = "TestSegment";
    static void DescribeProperties(CPSPropertyMapBuilder<TestSegment>& map)
    {
        map.Add("cMetaArtist", &TestSegment::cMetaArtist);
        map.Add("cMetaTitle", &TestSegment::cMetaTitle);
        map.Add("cMetaComment", &TestSegment::cMetaComment);
        map.Add("vBookmark", &TestSegment::vBookmark);
        map.Add("rtStart", &TestSegment::rtStart);
        map.Add("rtStop", &TestSegment::rtStop);
        map.Add("dwType", &TestSegment::dwType);
    }

    std::string cMetaArtist;
    std::string cMetaTitle;
    std::string cMetaComment;
    std::vector<LONGLONG> vBookmark;
    // The times start at -1 and not 0, so a segment whose start was never set differs from one
    // that starts at 0.
    LONGLONG rtStart = -1;
    LONGLONG rtStop = -1;
    ULONG dwType = 0;
};

class TestSource : public CPSPersistable<TestSource> {
public:
    static constexpr const char* kClassName = "TestSource";
    static void DescribeProperties(CPSPropertyMapBuilder<TestSource>& map)
    {
        map.Add("sFileName", &TestSource::sFileName);
        map.Add("guidFileType", &TestSource::guidFileType);
        map.Add("lTitle", &TestSource::lTitle);
        map.Add("lChapter", &TestSource::lChapter);
        // The vector is a member by value, so its items go when the source is deleted, and a
        // copied source has items of its own.
        map.Add("vInpSegments", &TestSource::vInpSegments);
    }

    std::string sFileName;
    GUID guidFileType = GUID_NULL;
    LONG lTitle = -1;
    LONG lChapter = -1;
    CPSPropertiesVectorImpl vInpSegments;
};

class TestStream : public CPSPersistable<TestStream> {
public:
    static constexpr const char* kClassName = "TestStream";
    static void DescribeProperties(CPSPropertyMapBuilder<TestStream>& map)
    {
        map.Add("lStreamID", &TestStream::lStreamID);
        map.Add("ocStreamSettings", &TestStream::ocStreamSettings);
        map.Add("bMixIntoVideoStream", &TestStream::bMixIntoVideoStream);
    }

    LONG lStreamID = -1;
    // Can hold one object of a registered class, whose type is recorded by name beside it.
    CVXBPSObjectContainer ocStreamSettings;
    bool bMixIntoVideoStream = false;
};

// Every scalar member type once.
class TestAllTypes : public CPSPersistable<TestAllTypes> {
public:
    static constexpr const char* kClassName = "TestAllTypes";
    static void DescribeProperties(CPSPropertyMapBuilder<TestAllTypes>& map)
    {
        map.Add("sText", &TestAllTypes::sText);
        map.Add("wsText", &TestAllTypes::wsText);
        map.Add("lNumber", &TestAllTypes::lNumber);
        map.Add("dwNumber", &TestAllTypes::dwNumber);
        map.Add("iNumber", &TestAllTypes::iNumber);
        map.Add("llNumber", &TestAllTypes::llNumber);
        map.Add("dNumber", &TestAllTypes::dNumber);
        map.Add("bFlag", &TestAllTypes::bFlag);
        map.Add("guid", &TestAllTypes::guid);
        map.Add("vLongs", &TestAllTypes::vLongs);
        map.Add("vInt64s", &TestAllTypes::vInt64s);
        map.Add("vsNames", &TestAllTypes::vsNames);
        map.Add("bbData", &TestAllTypes::bbData);
    }

    // The text, numbers, flag and GUID start neither empty nor zero, so a member that was reset
    // can be told from one that was left untouched.
    std::string sText = "x";
    std::u16string wsText = u"x";
    LONG lNumber = -1;
    ULONG dwNumber = 7;
    INT iNumber = -1;
    LONGLONG llNumber = -1;
    double dNumber = -1;
    bool bFlag = true;
    GUID guid = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    std::vector<LONG> vLongs{9};
    std::vector<LONGLONG> vInt64s{9};
    CPSVectorOfStrings vsNames{";A_Z"};
    CPSByteBuffer bbData;
};

// Entries with the values 10, 20, 20.
class TestChoice : public CPSEnumeration<TestChoice> {
public:
    static constexpr const char* kClassName = "TestChoice";
    static void DescribeProperties(CPSPropertyMapBuilder<TestChoice>& map)
    {
        // Adds the choice and the default index to the map; the argument is the key for the
        // default index, while the choice is stored as dwUserChoice.
        DescribeEnumeration(map, "dwDefPropIndex");
        map.Add("eTEN", &TestChoice::eTen);
        map.Add("eTWENTY", &TestChoice::eTwenty);
        map.Add("eTWENTY_AGAIN", &TestChoice::eTwentyAgain);
    }

    // The list refers to the entries of this same object, so every object has to fill its own
    // list.
    TestChoice() { FillList(); }
    void FillList() override
    {
        // The order of these calls gives the indexes 0, 1 and 2, which are what gets chosen and
        // saved. Reordering them would change the meaning of a stored choice.
        AddItem(&eTen);
        AddItem(&eTwenty);
        AddItem(&eTwentyAgain);
        // Default and choice start at different indexes, so a fallback to the default gives 20 and
        // the plain choice gives 10.
        m_dwDefaultIndex = 1;
        dwUserChoice = 0;
    }

    // The arguments are the name, its string number, the description, its string number, the
    // visibility and the value; they are saved as sName, dwNameSID, sDescr, dwDescrSID, hrVisible
    // and lValue.
    PROP_ENUM_ENTRY eTen{"Ten", 11, "Ten units", 12, S_OK, 10};
    PROP_ENUM_ENTRY eTwenty{"Twenty", 21, "Twenty units", 22, S_OK, 20};
    // Starts hidden, since its visibility is S_FALSE, and repeats the value 20, so a search by
    // value stops at eTwenty before it.
    PROP_ENUM_ENTRY eTwentyAgain{"Twenty again", 31, "", 32, S_FALSE, 20};
};

// A settings-like owner that listens to its members and counts what it hears.
class TestOwner : public CPSPersistable<TestOwner>, public CPSCommonPropertyDependenciesOnChange {
public:
    static constexpr const char* kClassName = "TestOwner";
    static void DescribeProperties(CPSPropertyMapBuilder<TestOwner>& map)
    {
        map.Add("bFlag", &TestOwner::bFlag);
        map.Add("iCount", &TestOwner::iCount);
        map.Add("dRate", &TestOwner::dRate);
        map.Add("sText", &TestOwner::sText);
        map.Add("eChoice", &TestOwner::eChoice);
    }

    TestOwner()
    {
        // Runs before the sinks are set, so setting up the number cannot reach OnChange and the
        // count starts at 0.
        iCount.Init(50, 50, 10, 100, 1);
        // Done in the constructor, so an object created by its class name listens to its own
        // members too. The members keep a plain pointer to their owner, and being part of it they
        // do not outlive it.
        bFlag.m_pSink = this;
        iCount.m_pSink = this;
        dRate.m_pSink = this;
        sText.m_pSink = this;
        eChoice.m_pSink = this;
    }

    HRESULT OnChange(CPSDOM* changed, LONG reserved) override
    {
        // Only the latest sender is kept, as a pointer without ownership; the count shows whether
        // others came before it.
        lastChanged = changed;
        ++notifications;
        // The result is whatever the sender passed, so a call with a failure code gets that code
        // back.
        return reserved;
    }

    PROP_BOOL bFlag;
    CPSTemplProp<int> iCount;
    CPSTemplProp<double> dRate;
    PROP_STRING sText;
    TestChoice eChoice;
    CPSDOM* lastChanged = nullptr;
    int notifications = 0;
};

// Builds every map once, so documents can name these classes.
void RegisterTestClasses();
