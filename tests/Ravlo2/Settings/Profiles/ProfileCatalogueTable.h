/*
 * Provides the expected values as plain data, together with the small builders that fill them in.
 * CatalogueProfiles() assembles all rows on its first call and then returns the same constant
 * vector. Default profiles start from DefaultAvi, which fills the common columns, and Modified
 * changes what differs; set members come from SetMember and the remaining rows from Single, both
 * of which leave most value columns open until the caller fills them. Tests find a row by its
 * label and then reach the profile through its list, item and member, so the position in the
 * vector carries no meaning.
 */
#pragma once
// The built-in profile catalogue as the product defines it, one row per
// profile, written down once from the product's own tables and never derived
// from the code. A row names where its profile lives (the catalogue's
// type/kind pair, the item of the list, the member of a three-profile set)
// and what it must hold; an empty optional (or a null text) is a value the
// catalogue leaves open, which the checks skip.

#include <optional>
#include <vector>

// The two numbers go to the constructor of CRavloBEProfilesManager, and as a pair they are the key
// under which BuiltCatalogue keeps the built list.
struct CatalogueList {
    long type;
    long kind;
};

inline constexpr CatalogueList kAviCatalogue{1, 2};
// Shares type 1 with the AVI catalogue, so the kind alone separates the two; a key made of the
// type only would mix them up.
inline constexpr CatalogueList kDeviceCatalogue{1, 3};
inline constexpr CatalogueList k3GPPCatalogue{2, 1};
inline constexpr CatalogueList kMpeg1Catalogue{16, 1};
inline constexpr CatalogueList kMpeg2Catalogue{32, 1};

// A value with its allowed range, when the row gives one.
struct CatalogueValue {
    double value;
    std::optional<double> minimum;
    std::optional<double> maximum;
};
// States the value and leaves its range open, so Is(512) says nothing about the limits.
inline CatalogueValue Is(double value) { return {value, std::nullopt, std::nullopt}; }
// The value comes first, then the limits: Within(896, 240, 900) is 896 in a range from 240 to 900.
// All three are doubles, so the compiler won't notice a wrong order.
inline CatalogueValue Within(double value, double minimum, double maximum) { return {value, minimum, maximum}; }
// Sets both limits to the value, so Fixed(160) expects a range from 160 to 160. That is stricter
// than Is(160), which expects no particular range.
inline CatalogueValue Fixed(double value) { return {value, value, value}; }

// The scale runs downwards: the highest quality has the smallest number.
inline constexpr long kQualityHigh = 1;
inline constexpr long kQualityMedium = 2;
inline constexpr long kQualityLow = 3;

// Codecs are given as class names in text, so a row can name one without this header including the
// codec classes.
inline constexpr const char* kZRV5 = "CRavloBECmVideoSettingZRV5";
inline constexpr const char* kWMV = "CRavloBECmVideoSettingWMV";
inline constexpr const char* kMJPEG = "CRavloBECmVideoSettingMJPEG";
inline constexpr const char* kFLV = "CRavloBECmVideoSettingFLV";
inline constexpr const char* kMPEG1Video = "CRavloBECmVideoSettingMPEG1";
inline constexpr const char* kMPEG2Video = "CRavloBECmVideoSettingMPEG2";
inline constexpr const char* kLame = "CRavloBECmAudioSettingsLameEncoder";
inline constexpr const char* kAAC = "CRavloBECmAudioSettingsAACEncoder";
inline constexpr const char* kAMR = "CRavloBECmAudioSettingsAMREncoder";
inline constexpr const char* kG726 = "CRavloBECmAudioSettingsG726Encoder";
inline constexpr const char* kIMAADPCM = "CRavloBECmAudioSettingsIMAADPCMEncoder";
inline constexpr const char* kPCM = "CRavloBECmAudioSettingsPCMEncoder";
inline constexpr const char* kWMA = "CRavloBECmAudioSettingsWMAEncoder";
inline constexpr const char* kLayer2 = "CRavloBECmAudioSettingsMpegLayer2Encoder";
// The profile has audio codecs but none is current.
inline constexpr const char* kNoAudioCodec = "";

// One expected profile. The initializers leave a new row with its value columns open, so a builder
// sets just what it has an expectation for. The list, item, member, ids and visibility aren't
// optional and always hold a definite value.
struct CatalogueProfileRow {
    const char* label = nullptr;
    CatalogueList list = {};
    unsigned item = 0;
    // -1: a profile of its own; 0, 1, 2: the low, medium, high member of a set.
    int member = -1;
    // Not unique across the table: both PocketPc rows carry 0xFF0700FF, and the MPEG and 3GPP rows
    // have 0. Use the label to tell rows apart.
    unsigned long uniqueId = 0;
    // Default profiles load their texts from the host's string table under
    // these numbers and carry the ids 25700 and 25701; the others carry the
    // texts and ids below.
    unsigned nameString = 0;
    unsigned descriptionString = 0;
    const char* name = nullptr;
    const char* description = nullptr;
    unsigned long nameSID = 0;
    unsigned long descriptionSID = 0;
    bool visible = true;
    std::optional<long> container;
    // Null leaves the extension open; it doesn't mean that the profile has none.
    const char* extension = nullptr;
    const char* videoCodec = nullptr;
    std::optional<CatalogueValue> width;
    std::optional<CatalogueValue> height;
    std::optional<CatalogueValue> videoBitrate;
    std::optional<long> quality;
    std::optional<CatalogueValue> frameRate;
    std::optional<bool> changeFrameRate;
    std::optional<bool> twoPass;
    // Null and kNoAudioCodec differ: null leaves the codec open, while kNoAudioCodec is an
    // expectation that no codec is current.
    const char* audioCodec = nullptr;
    std::optional<long> sampleRate;
    std::optional<long> audioBitrate;
};

// The five three-profile sets take items 0 to 4 of the AVI list, and the seven single device
// profiles take items 0 to 6 of the device list. With 31 defaults this gives items 5 to 35 and 7
// to 37. Adding a set or a device profile ahead of them moves the number here.
inline constexpr unsigned kFirstDefaultInAvi = 5;
inline constexpr unsigned kFirstDefaultInDevices = 7;
inline constexpr unsigned kDefaultProfileCount = 31;

// A default profile: AVI with ZRV5 video and MP3 audio unless the row says otherwise.
inline CatalogueProfileRow DefaultAvi(const char* label, unsigned number, unsigned long id, unsigned nameString,
                                      CatalogueValue width, CatalogueValue height, CatalogueValue bitrate,
                                      long quality, CatalogueValue frameRate, bool change, bool twoPass,
                                      long mp3Bitrate, long sampleRate = 44100)
{
    CatalogueProfileRow row;
    row.label = label;
    row.list = kAviCatalogue;
    // The number counts from 1 and the items from 0, so Default01 is item 5 + 1 - 1 = 5 and
    // Default31 is item 35.
    row.item = kFirstDefaultInAvi + number - 1;
    row.uniqueId = id;
    row.nameString = nameString;
    // The description's text directly follows the name's in the string table, so a name at 25830
    // has its description at 25831.
    row.descriptionString = nameString + 1;
    row.nameSID = 25700;
    row.descriptionSID = 25701;
    row.container = 0;
    row.extension = "avi";
    row.videoCodec = kZRV5;
    row.width = width;
    row.height = height;
    row.videoBitrate = bitrate;
    // A plain number stored in an optional makes it filled, even when it is 0. Callers that pass 0
    // because the column doesn't apply, here or for the MP3 bit rate, must reset it afterwards, or
    // the row would expect a real 0.
    row.quality = quality;
    row.frameRate = frameRate;
    row.changeFrameRate = change;
    row.twoPass = twoPass;
    row.audioCodec = kLame;
    row.sampleRate = sampleRate;
    row.audioBitrate = mp3Bitrate;
    return row;
}

// Works on its own copy and returns it, so a row can be built, changed and added in one
// expression. The change is a plain function pointer, so the lambdas passed in can't capture
// anything.
inline CatalogueProfileRow Modified(CatalogueProfileRow row, void (*change)(CatalogueProfileRow&))
{
    change(row);
    return row;
}

// A profile that carries its texts.
inline CatalogueProfileRow Single(const char* label, CatalogueList list, unsigned item, unsigned long id,
                                  const char* name, const char* description, unsigned long nameSID,
                                  unsigned long descriptionSID)
{
    // Fills in the identity and the texts. The member stays at -1, which makes
    // FindCatalogueProfile take the item itself as the profile, and the value columns stay open.
    CatalogueProfileRow row;
    row.label = label;
    row.list = list;
    row.item = item;
    row.uniqueId = id;
    row.name = name;
    row.description = description;
    row.nameSID = nameSID;
    row.descriptionSID = descriptionSID;
    return row;
}

// Members of the three-profile sets and the texts they share.
inline CatalogueProfileRow SetMember(const char* label, unsigned item, int member, unsigned long id, const char* name,
                                     const char* description)
{
    // Indexed by the member, which must therefore be 0, 1 or 2. The ids fall as the member rises:
    // low has 25732, medium 25730 and high 25728, each with its description at the next number.
    static constexpr unsigned long kNameSIDs[] = {25732, 25730, 25728};
    CatalogueProfileRow row = Single(label, kAviCatalogue, item, id, name, description, kNameSIDs[member],
                                     kNameSIDs[member] + 1);
    // Replaces the -1 left by Single, so that the lookup treats the item as a set and picks this
    // member out of it.
    row.member = member;
    row.videoCodec = kZRV5;
    return row;
}

// Labels must be unique, because FindCatalogueRow returns the first row that matches.
inline const std::vector<CatalogueProfileRow>& CatalogueProfiles()
{
    // Filled once, on the first call, and constant from then on. FindCatalogueRow returns pointers
    // into this vector, and they stay valid because no row is added after the lambda has finished.
    static const std::vector<CatalogueProfileRow> rows = [] {
        std::vector<CatalogueProfileRow> r;
        // The names give the value and not the range: size640 is 640 within 80 to 720. The three
        // frame rates share the limits 10 to 30 and differ in the value alone.
        const CatalogueValue size640 = Within(640, 80, 720), size480 = Within(480, 80, 576);
        const CatalogueValue fps10 = Within(10, 10, 30), fps15 = Within(15, 10, 30), fps25 = Within(25, 10, 30);

        // The 31 default profiles, in catalogue order.
        r.push_back(DefaultAvi("Default01", 1, 0xFF0000FF, 25830, size640, size480, Within(896, 240, 900),
                               kQualityHigh, fps15, false, true, 192));
        r.push_back(DefaultAvi("Default02", 2, 0xFF0001FF, 25832, Within(320, 80, 720), Within(240, 80, 576),
                               Within(352, 240, 900), kQualityLow, fps10, false, false, 192));
        r.push_back(DefaultAvi("Default03", 3, 0xFF0002FF, 25834, Within(220, 80, 720), Within(176, 80, 576),
                               Within(448, 240, 450), kQualityMedium, fps10, true, true, 192));
        // Repeats the sizes, bit rate, quality and frame rate of Default03; just two-pass
        // encoding, now off, and the MP3 rate of 128 in place of 192 set the two apart, besides
        // their ids and texts.
        r.push_back(DefaultAvi("Default04", 4, 0xFF0003FF, 25836, Within(220, 80, 720), Within(176, 80, 576),
                               Within(448, 240, 450), kQualityMedium, fps10, true, false, 128));
        r.push_back(Modified(DefaultAvi("Default05", 5, 0xFF0004FF, 25838, Within(320, 80, 640), Within(240, 80, 480),
                                        Is(512), kQualityHigh, Within(15, 0.1, 120), true, false, 0),
                             [](CatalogueProfileRow& row) {
                                 // Moves the row from AVI with MP3 to ASF with G726. The sample
                                 // rate and bit rate must be emptied as well, or the row would
                                 // keep the 44100 and the 0 that DefaultAvi stored for MP3.
                                 row.container = 8;
                                 row.extension = "asf";
                                 row.audioCodec = kG726;
                                 row.sampleRate.reset();
                                 row.audioBitrate.reset();
                             }));
        r.push_back(Modified(DefaultAvi("Default06", 6, 0xFF0005FF, 25840, Within(240, 80, 640), Within(176, 80, 480),
                                        Is(300), kQualityMedium, Within(10, 0.1, 120), true, false, 0),
                             [](CatalogueProfileRow& row) {
                                 row.container = 8;
                                 row.extension = "asf";
                                 row.audioCodec = kG726;
                                 row.sampleRate.reset();
                                 row.audioBitrate.reset();
                             }));
        r.push_back(DefaultAvi("Default07", 7, 0xFF0006FF, 25844, Within(640, 160, 720), Within(480, 112, 480),
                               Within(768, 96, 1200), kQualityMedium, Within(25, 0.1, 30), false, true, 128));
        // The string numbers don't rise with the profile numbers: this one has 25842 and Default07
        // has 25844. They have to be written out for each row and can't be computed.
        r.push_back(DefaultAvi("Default08", 8, 0xFF0007FF, 25842, Within(640, 160, 640), Within(344, 112, 480),
                               Is(768), kQualityMedium, Within(30, 23.976, 30), true, true, 128));
        // This id and the next begin with 0x04, where the other defaults begin with 0xFF, so an id
        // can't be derived from the profile number alone.
        r.push_back(Modified(DefaultAvi("Default09", 9, 0x040008FF, 25870, Within(720, 80, 1920),
                                        Within(576, 80, 1080), Is(2000), kQualityMedium, Within(25, 0.1, 120), false,
                                        true, 0),
                             [](CatalogueProfileRow& row) {
                                 row.container = 4;
                                 row.extension = "mp4";
                                 row.audioCodec = kAAC;
                                 row.sampleRate.reset();
                                 row.audioBitrate.reset();
                             }));
        r.push_back(Modified(DefaultAvi("Default10", 10, 0x040009FF, 25846, Within(480, 80, 720), Within(360, 80, 576),
                                        Is(750), kQualityMedium, Within(25, 10, 30), false, true, 0),
                             [](CatalogueProfileRow& row) {
                                 row.container = 4;
                                 row.extension = "mp4";
                                 row.audioCodec = kAAC;
                                 row.sampleRate.reset();
                                 row.audioBitrate.reset();
                             }));
        // The last argument replaces the usual sample rate of 44100 with 22050.
        r.push_back(DefaultAvi("Default11", 11, 0xFF000AFF, 25848, Within(160, 80, 160), Within(120, 80, 160),
                               Within(128, 96, 288), kQualityLow, fps10, false, true, 64, 22050));
        r.push_back(DefaultAvi("Default12", 12, 0xFF000BFF, 25850, Within(240, 80, 320), Within(160, 80, 240),
                               Within(192, 96, 352), kQualityLow, fps15, false, true, 128));
        r.push_back(DefaultAvi("Default13", 13, 0xFF000CFF, 25852, Within(320, 80, 480), Within(240, 80, 320),
                               Within(352, 96, 384), kQualityMedium, fps25, false, true, 128));
        r.push_back(DefaultAvi("Default14", 14, 0xFF000DFF, 25854, Within(320, 160, 640), Within(240, 120, 480),
                               Within(500, 96, 768), kQualityMedium, fps25, false, true, 128));
        r.push_back(DefaultAvi("Default15", 15, 0xFF000EFF, 25856, Within(640, 160, 720), Within(480, 120, 576),
                               Within(500, 96, 1000), kQualityMedium, fps25, false, true, 128));
        r.push_back(DefaultAvi("Default16", 16, 0xFF000FFF, 25858, Within(640, 160, 720), Within(480, 120, 576),
                               Within(500, 96, 768), kQualityMedium, fps25, false, true, 128));
        r.push_back(DefaultAvi("Default17", 17, 0xFF0010FF, 25860, Within(320, 160, 640), Within(240, 120, 368),
                               Within(480, 96, 768), kQualityMedium, fps25, false, true, 128));
        r.push_back(DefaultAvi("Default18", 18, 0xFF0011FF, 25862, Within(640, 160, 720), Within(480, 120, 576),
                               Within(500, 96, 768), kQualityMedium, fps25, false, true, 128));
        r.push_back(DefaultAvi("Default19", 19, 0xFF0012FF, 25866, Within(640, 160, 720), Within(480, 120, 576),
                               Within(768, 256, 1500), kQualityMedium, fps25, false, true, 128));
        r.push_back(DefaultAvi("Default20", 20, 0xFF0013FF, 25868, Within(320, 160, 320), Within(240, 120, 240),
                               Within(352, 128, 768), kQualityMedium, Within(25, 15, 25), false, true, 128));
        // Width and frame rate are pinned to one value here, while the height may go from 90 to
        // 128 and the bit rate from 25 to 30.
        r.push_back(DefaultAvi("Default21", 21, 0xFF0014FF, 25876, Fixed(160), Within(128, 90, 128),
                               Within(30, 25, 30), kQualityMedium, Fixed(14), false, true, 128, 48000));
        // Hidden, but still part of the list: it takes item 26, and the profiles after it are
        // counted from there as usual.
        r.push_back(Modified(DefaultAvi("Default22", 22, 0xFF0015FF, 25878, Within(640, 320, 1920),
                                        Within(480, 240, 1080), Within(8000, 512, 20000), kQualityHigh,
                                        Within(25, 15, 30), false, true, 128, 48000),
                             [](CatalogueProfileRow& row) { row.visible = false; }));
        r.push_back(Modified(DefaultAvi("Default23", 23, 0xFF0016FF, 25926, Within(320, 160, 640),
                                        Within(240, 120, 480), Within(512, 128, 1200), kQualityHigh, fps15, true,
                                        true, 0),
                             [](CatalogueProfileRow& row) {
                                 // Uses the same extension as Default05 and Default06 but
                                 // container 9 where they have 8, so the extension doesn't
                                 // determine the container.
                                 row.container = 9;
                                 row.extension = "asf";
                                 row.audioCodec = kIMAADPCM;
                                 row.sampleRate.reset();
                                 row.audioBitrate.reset();
                             }));
        r.push_back(Modified(DefaultAvi("Default24", 24, 0xFF0017FF, 25766, Within(1440, 320, 1920),
                                        Within(1080, 240, 1080), Within(5000, 512, 9000), 0, Fixed(24), true, true, 0),
                             [](CatalogueProfileRow& row) {
                                 row.visible = false;
                                 row.container = 1;
                                 row.extension = "wmv";
                                 row.videoCodec = kWMV;
                                 // The quality was passed as 0 just to fill the parameter;
                                 // emptying it leaves the column open for this WMV profile.
                                 row.quality.reset();
                                 row.audioCodec = kNoAudioCodec;
                                 row.sampleRate.reset();
                                 row.audioBitrate.reset();
                             }));
        r.push_back(DefaultAvi("Default25", 25, 0xFF0018FF, 26142, Within(480, 160, 480), Within(272, 120, 272),
                               Within(768, 128, 1200), kQualityMedium, fps25, false, true, 128));
        r.push_back(DefaultAvi("Default26", 26, 0xFF0019FF, 26140, Within(640, 160, 720), Within(480, 120, 576),
                               Within(768, 96, 2048), kQualityMedium, fps25, false, true, 128));
        // Gets the same changes as Default24: hidden, WMV video in container 1 and no current
        // audio codec. Its bit rate is given without limits.
        r.push_back(Modified(DefaultAvi("Default27", 27, 0xFF001AFF, 26144, Within(320, 128, 640), Within(240, 96, 480),
                                        Is(768), 0, Within(25, 15, 30), true, true, 0),
                             [](CatalogueProfileRow& row) {
                                 row.visible = false;
                                 row.container = 1;
                                 row.extension = "wmv";
                                 row.videoCodec = kWMV;
                                 row.quality.reset();
                                 row.audioCodec = kNoAudioCodec;
                                 row.sampleRate.reset();
                                 row.audioBitrate.reset();
                             }));
        r.push_back(DefaultAvi("Default28", 28, 0xFF001BFF, 26146, Within(320, 160, 480), Within(240, 120, 272),
                               Within(352, 128, 768), kQualityMedium, Within(25, 15, 25), false, true, 128));
        r.push_back(DefaultAvi("Default29", 29, 0xFF001CFF, 26148, Within(320, 160, 320), Within(240, 120, 240),
                               Within(352, 128, 768), kQualityMedium, Within(25, 15, 25), false, true, 128));
        r.push_back(Modified(DefaultAvi("Default30", 30, 0xFF001DFF, 26152, Within(640, 160, 720), Within(360, 120, 576),
                                        Within(2000, 500, 5000), 0, Within(23.97, 15, 30), true, false, 0),
                             [](CatalogueProfileRow& row) {
                                 // The sample rate isn't reset, so this row still expects the
                                 // 44100 set by DefaultAvi, now for PCM; the bit rate is left
                                 // open.
                                 row.videoCodec = kMJPEG;
                                 row.quality.reset();
                                 row.audioCodec = kPCM;
                                 row.audioBitrate.reset();
                             }));
        // Keeps Lame as the audio codec and expects 22050, but leaves the MP3 bit rate open. The
        // sizes and the video bit rate come without limits.
        r.push_back(Modified(DefaultAvi("Default31", 31, 0xFF001EFF, 26156, Is(320), Is(240), Is(510), 0,
                                        Within(15, 0.1, 120), false, false, 0, 22050),
                             [](CatalogueProfileRow& row) {
                                 row.container = 10;
                                 row.extension = "flv";
                                 row.videoCodec = kFLV;
                                 row.quality.reset();
                                 row.audioBitrate.reset();
                             }));

        // The three-profile sets of the AVI catalogue.
        const long pspRates[] = {384, 512, 768};
        // The arrays run in parallel and are indexed by the member, low first, as the quality
        // constants here show; a change of order in one needs the same change in the others.
        const long pspQualities[] = {kQualityLow, kQualityMedium, kQualityHigh};
        const char* pspTexts[] = {"Sony PSP fast profile", "Sony PSP medium profile", "Sony PSP high profile"};
        const char* pspLabels[] = {"PspFast", "PspMedium", "PspHigh"};
        for (int m = 0; m < 3; ++m) {
            // The low byte of the id is the member, so this set has 0xFF060000 to 0xFF060002. The
            // single Psp profile of the device list has 0xFF0600FF.
            CatalogueProfileRow row = SetMember(pspLabels[m], 0, m, 0xFF060000 + m, "Sony PSP", pspTexts[m]);
            row.container = 7;
            row.extension = "psp";
            row.width = Within(320, 320, 480);
            row.height = Within(240, 160, 272);
            row.videoBitrate = Is(pspRates[m]);
            row.quality = pspQualities[m];
            // The low member runs at exactly half the rate of the others, 14.985 against 29.97,
            // and is the one without two-pass encoding.
            row.frameRate = Fixed(m == 0 ? 14.985 : 29.97);
            row.twoPass = m != 0;
            row.audioCodec = kAAC;
            r.push_back(row);
        }

        const char* mobileNames[] = {"QCIF", "Mobile Phone", "Mobile Phone"};
        const char* mobileTexts[] = {"QCIF 3GPP profile", "3GPP Mobile Phone balanced profile",
                                     "3GPP Mobile Phone high profile"};
        const char* mobileLabels[] = {"MobileFast", "MobileBalanced", "MobileHigh"};
        const long mobileRates[] = {64, 96, 128};
        for (int m = 0; m < 3; ++m) {
            CatalogueProfileRow row = SetMember(mobileLabels[m], 1, m, 0xFF050000 + m, mobileNames[m], mobileTexts[m]);
            row.container = 5;
            // An extension is expected of the medium member only; for the other two the column
            // stays open.
            row.extension = m == 1 ? "3gp" : nullptr;
            // The picture size is given for the low member alone. The medium and high rows leave
            // it open.
            if (m == 0) {
                row.width = Within(176, 128, 640);
                row.height = Within(144, 96, 480);
            }
            row.videoBitrate = Is(mobileRates[m]);
            // The low member is locked to 15, while the other two start at 15 and may go from 0.1
            // to 120.
            row.frameRate = m == 0 ? Fixed(15) : Within(15, 0.1, 120);
            row.changeFrameRate = true;
            row.twoPass = m != 0;
            row.audioCodec = kAMR;
            r.push_back(row);
        }

        const char* ipodTexts[] = {"Apple iPod fast profile", "Apple iPod medium profile", "Apple iPod high profile"};
        const char* ipodLabels[] = {"IpodFast", "IpodMedium", "IpodHigh"};
        const long ipodRates[] = {768, 1200, 2000};
        for (int m = 0; m < 3; ++m) {
            CatalogueProfileRow row = SetMember(ipodLabels[m], 2, m, 0xFF0B0000 + m, "Apple iPod", ipodTexts[m]);
            row.container = 4;
            row.extension = "mp4";
            // The members share one quality and are graded by their bit rates of 768, 1200 and
            // 2000.
            row.quality = kQualityMedium;
            row.videoBitrate = Is(ipodRates[m]);
            // Gives 15 within 10 to 30 for the low member, and 25 and 30 without limits for the
            // medium and the high one.
            row.frameRate = m == 0 ? Within(15, 10, 30) : Is(m == 1 ? 25 : 30);
            if (m != 0)
                row.height = Within(360, 80, 360);
            // Leaves the codec open. SetMember already returns the row that way, so the line
            // states it without changing it.
            row.audioCodec = nullptr;
            r.push_back(row);
        }

        const char* homeNames[] = {"Fast Encoding", "Balanced", "High Quality"};
        const char* homeTexts[] = {"Fast Encoding(AVI Home profile)", "Balanced(AVI Home profile)",
                                   "High Quality(AVI Home profile)"};
        const char* homeLabels[] = {"HomeFast", "HomeBalanced", "HomeHigh"};
        const long homeRates[] = {900, 1200, 4000};
        const long homeMp3[] = {128, 160, 192};
        for (int m = 0; m < 3; ++m) {
            CatalogueProfileRow row = SetMember(homeLabels[m], 3, m, 0xFF030000 + m, homeNames[m], homeTexts[m]);
            row.container = 0;
            row.extension = "avi";
            row.frameRate = Within(25, 0.1, 120);
            row.changeFrameRate = false;
            row.quality = kQualityHigh;
            row.videoBitrate = Is(homeRates[m]);
            // The low and medium members share the size 512 by 384, but a range is expected for
            // the low one only. The high member has 720 by 540, which are also the low member's
            // upper limits.
            row.width = m == 0 ? Within(512, 80, 720) : Is(m == 1 ? 512 : 720);
            row.height = m == 0 ? Within(384, 80, 540) : Is(m == 1 ? 384 : 540);
            row.twoPass = m != 0;
            row.audioCodec = kLame;
            row.sampleRate = 44100;
            row.audioBitrate = homeMp3[m];
            r.push_back(row);
        }

        const char* hdTexts[] = {"Fast Encoding(AVI HighDefinition profile)", "Balanced(AVI HighDefinition profile)",
                                 "High Quality(AVI HighDefinition profile)"};
        const char* hdLabels[] = {"HdFast", "HdBalanced", "HdHigh"};
        const long hdRates[] = {3000, 4000, 8000};
        const long hdMp3[] = {192, 224, 256};
        for (int m = 0; m < 3; ++m) {
            // The names are those of the Home set; the descriptions and ids tell the two sets
            // apart.
            CatalogueProfileRow row = SetMember(hdLabels[m], 4, m, 0xFF040000 + m, homeNames[m], hdTexts[m]);
            row.container = 0;
            row.extension = "avi";
            row.frameRate = Within(30, 0.1, 120);
            row.width = Within(1280, 80, 1280);
            row.height = Within(720, 128, 720);
            row.quality = kQualityHigh;
            row.videoBitrate = Is(hdRates[m]);
            // Two-pass encoding is on for the fast member too, unlike in the Home set.
            row.twoPass = true;
            row.audioCodec = kLame;
            // The fast member has 44100, the other two 48000.
            row.sampleRate = m == 0 ? 44100 : 48000;
            row.audioBitrate = hdMp3[m];
            r.push_back(row);
        }

        // The single device profiles, ahead of the defaults in the device catalogue.
        CatalogueProfileRow row = Single("MobilePhone", kDeviceCatalogue, 0, 0xFF0500FF, "Mobile Phone",
                                         "Mobile Phone", 25700, 25701);
        row.container = 5;
        row.frameRate = Fixed(15);
        row.changeFrameRate = true;
        row.videoCodec = kZRV5;
        row.videoBitrate = Is(64);
        row.width = Within(176, 128, 640);
        row.height = Within(144, 96, 480);
        row.audioCodec = kAMR;
        r.push_back(row);

        // Assigning a fresh row from Single clears the columns set for the profile before, so
        // nothing of MobilePhone carries over. The earlier row is unaffected, since push_back
        // stored a copy. Name and description share the id 25746 here.
        row = Single("PocketPcWmv", kDeviceCatalogue, 1, 0xFF0700FF, "PoketPC 2002/2003", "PoketPC 2002/2003", 25746,
                     25746);
        row.extension = "wmv";
        row.videoCodec = kWMV;
        row.width = Within(320, 80, 640);
        row.height = Within(240, 80, 480);
        row.videoBitrate = Is(910);
        row.frameRate = Within(25, 0.1, 120);
        row.changeFrameRate = true;
        row.twoPass = true;
        row.audioCodec = kNoAudioCodec;
        r.push_back(row);

        // Has the same unique id, texts and text ids as the item before it. The item number and
        // the codecs tell them apart, so a search by id would not be enough.
        row = Single("PocketPcZrv5", kDeviceCatalogue, 2, 0xFF0700FF, "PoketPC 2002/2003", "PoketPC 2002/2003", 25746,
                     25746);
        row.videoCodec = kZRV5;
        // The size, bit rate, container and extension stay open, so the row checks little beyond
        // the codecs and the frame rate.
        row.frameRate = Within(25, 0.1, 120);
        row.audioCodec = kLame;
        r.push_back(row);

        row = Single("Iriver", kDeviceCatalogue, 3, 0xFF0A00FF, "iRiver", "iRiver", 25700, 25701);
        row.videoCodec = kZRV5;
        row.width = Within(176, 80, 720);
        row.height = Within(144, 80, 576);
        row.frameRate = Within(15, 10, 30);
        row.audioCodec = kLame;
        row.sampleRate = 44100;
        row.audioBitrate = 192;
        r.push_back(row);

        // Matches the PspHigh member in video bit rate, quality, size, frame rate, two-pass
        // setting and text ids. It also expects audio rates, 24000 and 128, which that member
        // leaves open.
        row = Single("Psp", kDeviceCatalogue, 4, 0xFF0600FF, "Sony PSP", "Sony PSP high profile", 25728, 25729);
        row.container = 7;
        row.videoCodec = kZRV5;
        row.videoBitrate = Is(768);
        row.quality = kQualityHigh;
        row.width = Within(320, 320, 480);
        row.height = Within(240, 160, 272);
        row.frameRate = Fixed(29.97);
        row.twoPass = true;
        row.audioCodec = kAAC;
        row.sampleRate = 24000;
        row.audioBitrate = 128;
        r.push_back(row);

        row = Single("NintendoDs", kDeviceCatalogue, 5, 0xFF0900FF, "Nintendo DS", "Nintendo DS / GameBoy Advanced",
                     25700, 25701);
        // The container number is left open and just the extension is expected.
        row.extension = "asf";
        row.videoCodec = kZRV5;
        row.videoBitrate = Is(300);
        row.width = Is(320);
        row.height = Is(240);
        row.frameRate = Within(15, 0.1, 120);
        row.twoPass = false;
        row.audioCodec = kG726;
        r.push_back(row);

        // Has the video values of PocketPcWmv, but without two-pass encoding and with WMA as a
        // current audio codec. As item 6 it is the last single profile, so the defaults follow at
        // 7.
        row = Single("Gizmondo", kDeviceCatalogue, 6, 0xFF0800FF, "Gizmondo", "Gizmondo", 25700, 25701);
        row.extension = "wmv";
        row.videoCodec = kWMV;
        row.width = Within(320, 80, 640);
        row.height = Within(240, 80, 480);
        row.videoBitrate = Is(910);
        row.frameRate = Within(25, 0.1, 120);
        row.changeFrameRate = true;
        row.twoPass = false;
        row.audioCodec = kWMA;
        r.push_back(row);

        // The MPEG lists. The program stream is written by the MPEG-2 writer (container 3).
        row = Single("Mpeg1System", kMpeg1Catalogue, 0, 0, "Mpeg1 System", "Mpeg1 System", 0, 0);
        row.container = 2;
        row.extension = "mpg";
        row.videoCodec = kMPEG1Video;
        row.videoBitrate = Is(1024);
        // Picture size, quality and two-pass encoding stay open for both MPEG profiles, which
        // share this frame rate range.
        row.frameRate = Within(25, 23.976, 60);
        row.audioCodec = kLayer2;
        r.push_back(row);

        // The blank at the end of the name is part of the expected text.
        row = Single("Mpeg2Program", kMpeg2Catalogue, 0, 0, "Mpeg2 PS ", "Mpeg2 Program Stream", 0, 0);
        row.container = 3;
        row.extension = "mpg";
        row.videoCodec = kMPEG2Video;
        row.videoBitrate = Is(4096);
        row.frameRate = Within(25, 23.976, 60);
        row.audioCodec = kLayer2;
        r.push_back(row);

        // The 3GPP list.
        row = Single("Qcif3gpp", k3GPPCatalogue, 0, 0, "QCIF", "QCIF 3GPP profile", 25700, 25701);
        row.container = 5;
        row.extension = "3gp";
        row.videoCodec = kZRV5;
        // Size and frame rate are pinned to single values. MobileFast has the same name and
        // description, but a picture of 176 by 144 that may be changed.
        row.width = Fixed(128);
        row.height = Fixed(96);
        row.frameRate = Fixed(15);
        r.push_back(row);
        const char* cifNames[] = {"CIF", "4CIF"};
        const char* cifTexts[] = {"CIF 3GPP profile)", "4CIF profile"};
        const char* cifLabels[] = {"Cif3gpp", "FourCif3gpp"};
        for (int i = 0; i < 2; ++i) {
            // The list has the QCIF profile at item 0, so i = 0 gives item 1 and i = 1 gives item
            // 2.
            row = Single(cifLabels[i], k3GPPCatalogue, 1 + i, 0, cifNames[i], cifTexts[i], 25700, 25701);
            row.container = 5;
            row.extension = "3gp";
            row.videoCodec = kZRV5;
            // Both profiles expect the same size, and the value is also the upper limit: the width
            // starts at 176 and can go down to 80 but not up.
            row.width = Within(176, 80, 176);
            row.height = Within(144, 80, 144);
            row.frameRate = Within(15, 0.1, 120);
            r.push_back(row);
        }
        return r;
    }();
    return rows;
}
