/* A host written in C, as a C program would use the converter: its own
   declarations of the interfaces, the module loaded with dlopen, the class
   objects asked through the module's export, an event sink written in C.
   It converts one clip with the Flash Video sample profile and checks that
   the sink heard OnStart, then only OnProgress, then OnStop(0), and that the
   file exists.

   Usage: c_host <module> <input clip> <output file>
   Exit status 0 on success; each failure is written to standard error. */

#define _POSIX_C_SOURCE 200809L

#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <uchar.h>

/* Fixed widths are needed because a C long has 64 bits on 64-bit Linux, while these types have 32
   in the binary interface. */
typedef int32_t HRESULT;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef uint32_t DWORD;
typedef uint32_t UINT;
typedef int32_t BOOL;
typedef uint16_t WORD;
typedef int32_t DISPID;
typedef uint32_t LCID;
/* UTF-16 units of two bytes; wchar_t has four on Linux and would not match the module's strings. */
typedef char16_t OLECHAR;
typedef OLECHAR* BSTR;

#define S_OK ((HRESULT)0)
#define E_NOTIMPL ((HRESULT)0x80004001u)
#define E_NOINTERFACE ((HRESULT)0x80004002u)
#define E_POINTER ((HRESULT)0x80004003u)
#define DISP_E_UNKNOWNNAME ((HRESULT)0x80020006u)
#define DISP_E_MEMBERNOTFOUND ((HRESULT)0x80020003u)
/* Tests the sign bit: 0x80004002 is negative as a 32-bit HRESULT, while S_OK and positive codes
   such as 1 count as success. */
#define FAILED(hr) ((HRESULT)(hr) < 0)

#define DLL_PROCESS_ATTACH 1u
#define COINIT_MULTITHREADED 0u

/* The members add up to 16 bytes (4 + 2 + 2 + 8) without padding, which is what allows SameGuid to
   compare raw memory. */
typedef struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
} GUID;
typedef GUID IID;
typedef GUID CLSID;

static const IID IID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
static const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
static const IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
static const IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
static const IID IID_IConnectionPointContainer = {
    0xB196B284, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
static const CLSID CLSID_ZRV5MediaConverter = {
    0x032513A3, 0x83EE, 0x4420, {0xAE, 0xBC, 0xD4, 0x75, 0x80, 0x90, 0x2F, 0xDE}};
/* Class and interface identifiers come in pairs that differ only in the last byte: DE and DD here,
   C4 and C3 for the sample profile, C0 and C1 for the job. */
static const IID IID_IZRV5MediaConverter = {
    0x032513A3, 0x83EE, 0x4420, {0xAE, 0xBC, 0xD4, 0x75, 0x80, 0x90, 0x2F, 0xDD}};
static const IID IID_IZRV5MediaConverterEvents = {
    0x0C128224, 0x9259, 0x4CA8, {0xAB, 0x13, 0x57, 0x5E, 0x67, 0x1A, 0xBD, 0xDD}};
static const CLSID CLSID_ZRV5MediaConverterSampleProfile = {
    0x090D0AA2, 0x3608, 0x4406, {0x84, 0x2C, 0xD3, 0xF2, 0xB0, 0xE6, 0x70, 0xC4}};
static const IID IID_IZRV5MediaConverterSampleProfile = {
    0x090D0AA2, 0x3608, 0x4406, {0x84, 0x2C, 0xD3, 0xF2, 0xB0, 0xE6, 0x70, 0xC3}};
static const CLSID CLSID_ZRV5MediaConverterJob = {
    0x0C0AC99E, 0xCD7E, 0x45F6, {0x81, 0xC1, 0x7B, 0xEE, 0xFE, 0x9B, 0xF8, 0xC0}};
static const IID IID_IZRV5MediaConverterJob = {
    0x0C0AC99E, 0xCD7E, 0x45F6, {0x81, 0xC1, 0x7B, 0xEE, 0xFE, 0x9B, 0xF8, 0xC1}};

enum { SAMPLEPROFILE_FLASH_VIDEO = 7 };

/* VARIANT and DISPPARAMS in the 64-bit layout. */
enum { VT_I4 = 3, VT_BSTR = 8, VT_BOOL = 11, VT_I8 = 20 };
/* The module fills arrays of these, so the size must match exactly. The header takes 8 bytes and
   the two pointers of brecord stretch the union to 16, which gives 24. Without brecord the size
   would be 16 and rgvarg[1] would be read from the wrong place. */
typedef struct VARIANT {
    uint16_t vt;
    uint16_t wReserved1;
    uint16_t wReserved2;
    uint16_t wReserved3;
    union {
        int64_t llVal;
        LONG lVal;
        int16_t boolVal;
        BSTR bstrVal;
        void* brecord[2];
    } u;
} VARIANT;
_Static_assert(sizeof(VARIANT) == 24, "VARIANT layout");

/* Arguments arrive in reverse: rgvarg[0] is the last parameter of the call and rgvarg[cArgs - 1]
   the first. */
typedef struct DISPPARAMS {
    VARIANT* rgvarg;
    DISPID* rgdispidNamedArgs;
    UINT cArgs;
    UINT cNamedArgs;
} DISPPARAMS;
#define DISPATCH_METHOD 1u

/* Every interface is a pointer to its table of methods, in slot order. */
typedef struct IUnknown IUnknown;
/* These three slots open each table below, which is why a pointer to any of the interfaces can be
   used as an IUnknown. The object itself is passed as an explicit first argument, where a C++
   method receives its this pointer. */
typedef struct IUnknownVtbl {
    HRESULT (*QueryInterface)(IUnknown* self, const IID* riid, void** ppv);
    ULONG (*AddRef)(IUnknown* self);
    ULONG (*Release)(IUnknown* self);
} IUnknownVtbl;
struct IUnknown {
    const IUnknownVtbl* lpVtbl;
};

typedef struct IClassFactory IClassFactory;
typedef struct IClassFactoryVtbl {
    HRESULT (*QueryInterface)(IClassFactory* self, const IID* riid, void** ppv);
    ULONG (*AddRef)(IClassFactory* self);
    ULONG (*Release)(IClassFactory* self);
    /* The outer object is for aggregation; this host passes NULL. */
    HRESULT (*CreateInstance)(IClassFactory* self, IUnknown* outer, const IID* riid, void** ppv);
    HRESULT (*LockServer)(IClassFactory* self, BOOL lock);
} IClassFactoryVtbl;
struct IClassFactory {
    const IClassFactoryVtbl* lpVtbl;
};

typedef struct IDispatch IDispatch;
/* Used by the host as the implementer: sinkVtbl fills this table and the module calls through it.
   A wrong signature here would break the module's calls into the sink. */
typedef struct IDispatchVtbl {
    HRESULT (*QueryInterface)(IDispatch* self, const IID* riid, void** ppv);
    ULONG (*AddRef)(IDispatch* self);
    ULONG (*Release)(IDispatch* self);
    HRESULT (*GetTypeInfoCount)(IDispatch* self, UINT* count);
    HRESULT (*GetTypeInfo)(IDispatch* self, UINT index, LCID lcid, void** info);
    HRESULT (*GetIDsOfNames)(IDispatch* self, const IID* riid, OLECHAR** names, UINT count, LCID lcid, DISPID* ids);
    HRESULT (*Invoke)(IDispatch* self, DISPID member, const IID* riid, LCID lcid, WORD flags, DISPPARAMS* params,
                      VARIANT* result, void* exception, UINT* argumentError);
} IDispatchVtbl;
struct IDispatch {
    const IDispatchVtbl* lpVtbl;
};

typedef struct IConnectionPoint IConnectionPoint;
/* Slots that this host does not call are still declared to hold their place. Their interface
   results are plain void pointers, because those types are not needed here. */
typedef struct IConnectionPointVtbl {
    HRESULT (*QueryInterface)(IConnectionPoint* self, const IID* riid, void** ppv);
    ULONG (*AddRef)(IConnectionPoint* self);
    ULONG (*Release)(IConnectionPoint* self);
    HRESULT (*GetConnectionInterface)(IConnectionPoint* self, IID* iid);
    HRESULT (*GetConnectionPointContainer)(IConnectionPoint* self, void** container);
    HRESULT (*Advise)(IConnectionPoint* self, IUnknown* sink, DWORD* cookie);
    HRESULT (*Unadvise)(IConnectionPoint* self, DWORD cookie);
    HRESULT (*EnumConnections)(IConnectionPoint* self, void** connections);
} IConnectionPointVtbl;
struct IConnectionPoint {
    const IConnectionPointVtbl* lpVtbl;
};

typedef struct IConnectionPointContainer IConnectionPointContainer;
typedef struct IConnectionPointContainerVtbl {
    HRESULT (*QueryInterface)(IConnectionPointContainer* self, const IID* riid, void** ppv);
    ULONG (*AddRef)(IConnectionPointContainer* self);
    ULONG (*Release)(IConnectionPointContainer* self);
    HRESULT (*EnumConnectionPoints)(IConnectionPointContainer* self, void** points);
    HRESULT (*FindConnectionPoint)(IConnectionPointContainer* self, const IID* riid, IConnectionPoint** point);
} IConnectionPointContainerVtbl;
struct IConnectionPointContainer {
    const IConnectionPointContainerVtbl* lpVtbl;
};

typedef struct IZRV5MediaConverterJob IZRV5MediaConverterJob;
typedef struct IZRV5MediaConverterJobVtbl {
    HRESULT (*QueryInterface)(IZRV5MediaConverterJob* self, const IID* riid, void** ppv);
    ULONG (*AddRef)(IZRV5MediaConverterJob* self);
    ULONG (*Release)(IZRV5MediaConverterJob* self);
    /* The destination comes before the source, here and in the two methods that follow. Both are
       BSTRs, so the compiler does not notice a swap. */
    HRESULT (*SetSourceFile)(IZRV5MediaConverterJob* self, BSTR destination, BSTR source, double start, double stop);
    HRESULT (*SetDVDSource)(IZRV5MediaConverterJob* self, BSTR destination, BSTR source, LONG title, double start,
                            double stop);
    HRESULT (*SetAudioCDSource)(IZRV5MediaConverterJob* self, BSTR destination, BSTR source, LONG track,
                                double start, double stop);
    HRESULT (*AddVideoStream)(IZRV5MediaConverterJob* self, LONG streamId, BOOL direct);
    HRESULT (*AddAudioStream)(IZRV5MediaConverterJob* self, LONG streamId, BOOL direct);
    HRESULT (*AddSubpictureStream)(IZRV5MediaConverterJob* self, LONG streamId, LONG reserved);
    HRESULT (*SetProfileXml)(IZRV5MediaConverterJob* self, BSTR xml);
    HRESULT (*Reset)(IZRV5MediaConverterJob* self);
    HRESULT (*GetJobXml)(IZRV5MediaConverterJob* self, BSTR* xml);
    HRESULT (*SetMetadata)(IZRV5MediaConverterJob* self, BSTR name, BSTR value);
    HRESULT (*ClearMetadata)(IZRV5MediaConverterJob* self);
} IZRV5MediaConverterJobVtbl;
struct IZRV5MediaConverterJob {
    const IZRV5MediaConverterJobVtbl* lpVtbl;
};

typedef struct IZRV5MediaConverterSampleProfile IZRV5MediaConverterSampleProfile;
typedef struct IZRV5MediaConverterSampleProfileVtbl {
    HRESULT (*QueryInterface)(IZRV5MediaConverterSampleProfile* self, const IID* riid, void** ppv);
    ULONG (*AddRef)(IZRV5MediaConverterSampleProfile* self);
    ULONG (*Release)(IZRV5MediaConverterSampleProfile* self);
    HRESULT (*SetProfileXml)(IZRV5MediaConverterSampleProfile* self, BSTR xml);
    HRESULT (*CreateSampleProfile)(IZRV5MediaConverterSampleProfile* self, ULONG type);
    HRESULT (*GetProfileXml)(IZRV5MediaConverterSampleProfile* self, BSTR* xml);
    HRESULT (*ReapplySettings)(IZRV5MediaConverterSampleProfile* self);
    HRESULT (*Reset)(IZRV5MediaConverterSampleProfile* self);
    HRESULT (*SetQuality)(IZRV5MediaConverterSampleProfile* self, LONG level);
    HRESULT (*SetVideoSize)(IZRV5MediaConverterSampleProfile* self, LONG width, LONG height);
    HRESULT (*SetEncodingMode)(IZRV5MediaConverterSampleProfile* self, LONG mode);
    HRESULT (*SetAudioBitrate)(IZRV5MediaConverterSampleProfile* self, LONG stream, LONG bitrate);
    HRESULT (*SetAudioStereoMode)(IZRV5MediaConverterSampleProfile* self, LONG stream, LONG mode);
    HRESULT (*SetAudioSampleRate)(IZRV5MediaConverterSampleProfile* self, LONG stream, LONG rate);
    HRESULT (*SetVideoBitrate)(IZRV5MediaConverterSampleProfile* self, LONG bitrate);
    HRESULT (*SetFileSplittingSize)(IZRV5MediaConverterSampleProfile* self, int64_t size);
    HRESULT (*SetFrameRate)(IZRV5MediaConverterSampleProfile* self, double fps);
} IZRV5MediaConverterSampleProfileVtbl;
struct IZRV5MediaConverterSampleProfile {
    const IZRV5MediaConverterSampleProfileVtbl* lpVtbl;
};

typedef struct IZRV5MediaConverter IZRV5MediaConverter;
/* The position of an entry decides which method is called, so unused entries cannot be dropped.
   Start is slot 9, at byte 72 of the table; without ClearJobs the host would call
   get_StringValue's slot in its place. */
typedef struct IZRV5MediaConverterVtbl {
    HRESULT (*QueryInterface)(IZRV5MediaConverter* self, const IID* riid, void** ppv);
    ULONG (*AddRef)(IZRV5MediaConverter* self);
    ULONG (*Release)(IZRV5MediaConverter* self);
    HRESULT (*ClearJobs)(IZRV5MediaConverter* self);
    HRESULT (*AddJob)(IZRV5MediaConverter* self, IZRV5MediaConverterJob* job);
    HRESULT (*AddJobXml)(IZRV5MediaConverter* self, BSTR xml);
    HRESULT (*GetJobCount)(IZRV5MediaConverter* self, LONG* count);
    HRESULT (*put_StringValue)(IZRV5MediaConverter* self, BSTR value);
    HRESULT (*get_StringValue)(IZRV5MediaConverter* self, BSTR* value);
    HRESULT (*Start)(IZRV5MediaConverter* self);
    HRESULT (*Stop)(IZRV5MediaConverter* self);
    HRESULT (*Reserved)(IZRV5MediaConverter* self);
} IZRV5MediaConverterVtbl;
struct IZRV5MediaConverter {
    const IZRV5MediaConverterVtbl* lpVtbl;
};

/* The module's exports and the platform's C entry points. */
typedef BOOL (*DllMainFunction)(void* instance, DWORD reason, void* reserved);
typedef HRESULT (*DllGetClassObjectFunction)(const CLSID* clsid, const IID* iid, void** ppv);
typedef HRESULT (*DllCanUnloadNowFunction)(void);

/* Filled by LoadPlatform at run time, so the host needs no link to the platform library. Nothing
   may call through it, NewBstr included, before LoadPlatform has succeeded. */
static struct {
    HRESULT (*CoInitializeEx)(void* reserved, DWORD model);
    void (*CoUninitialize)(void);
    BSTR (*SysAllocStringLen)(const OLECHAR* text, UINT length);
    void (*SysFreeString)(BSTR text);
} platform;

/* Changed only by Fail, which the sink's methods do not call. They count into badArguments under
   the sink's lock instead, so this counter needs none. */
static int failures;

/* Records a failure without ending the program, so a run can report several. Some callers pass a
   count instead of an HRESULT; two OnStop events print as 0x00000002. */
static void Fail(const char* what, HRESULT hr)
{
    fprintf(stderr, "c_host: %s (0x%08X)\n", what, (unsigned)hr);
    ++failures;
}

static int SameGuid(const GUID* a, const GUID* b)
{
    return memcmp(a, b, sizeof(GUID)) == 0;
}

/* A BSTR of ASCII or UTF-8 path text; the paths a test hands in are ASCII. */
static BSTR NewBstr(const char* text)
{
    /* Room for at most 4095 units; longer text yields NULL. No terminator is written because the
       length is passed along. */
    OLECHAR wide[4096];
    size_t length = strlen(text);
    if (length >= sizeof(wide) / sizeof(wide[0]))
        return NULL;
    for (size_t index = 0; index < length; ++index)
        wide[index] = (OLECHAR)(unsigned char)text[index];
    return platform.SysAllocStringLen(wide, (UINT)length);
}

/* The event sink: it records the order of the events it hears and wakes
   the main thread at OnStop. */
enum { DISPID_ON_START = 1, DISPID_ON_STOP, DISPID_ON_PROGRESS, DISPID_ON_ERROR };

/* The interface must stay the first member: the methods receive an IDispatch pointer and cast it
   straight to EventSink. The lock guards the members from events onwards, while refs is atomic
   because AddRef and Release do not take the lock. */
typedef struct EventSink {
    IDispatch dispatch;
    atomic_int refs;
    pthread_mutex_t lock;
    pthread_cond_t stopped;
    char events[4096];
    /* Stays at 4095 or below, so that CheckEvents has room for the terminator. */
    size_t eventCount;
    int stopCount;
    LONG stopResult;
    int badArguments;
} EventSink;

static HRESULT SinkQueryInterface(IDispatch* self, const IID* riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (SameGuid(riid, &IID_IUnknown) || SameGuid(riid, &IID_IDispatch)) {
        *ppv = self;
        /* The caller receives a reference of its own and has to release it; main checks at the end
           that all of them came back. */
        self->lpVtbl->AddRef(self);
        return S_OK;
    }
    *ppv = NULL;
    return E_NOINTERFACE;
}

static ULONG SinkAddRef(IDispatch* self)
{
    EventSink* sink = (EventSink*)self;
    /* The fetch returns the count before the addition, so one is added to report the new count. */
    return (ULONG)atomic_fetch_add(&sink->refs, 1) + 1;
}

/* The sink is static: the last release frees nothing. */
static ULONG SinkRelease(IDispatch* self)
{
    EventSink* sink = (EventSink*)self;
    return (ULONG)atomic_fetch_sub(&sink->refs, 1) - 1;
}

static HRESULT SinkGetTypeInfoCount(IDispatch* self, UINT* count)
{
    (void)self;
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

static HRESULT SinkGetTypeInfo(IDispatch* self, UINT index, LCID lcid, void** info)
{
    (void)self;
    (void)index;
    (void)lcid;
    if (info)
        *info = NULL;
    return E_NOTIMPL;
}

/* Compares up to the terminator of the ASCII name and then demands that the other name ends there
   too. A shorter name stops the loop in time: OnSt has 0 where OnStart has a, so nothing past its
   end is read. OnStartX fails the final test. */
static int SameName(const OLECHAR* name, const char* ascii)
{
    size_t index = 0;
    for (; ascii[index]; ++index) {
        if (name[index] != (OLECHAR)ascii[index])
            return 0;
    }
    return name[index] == 0;
}

static HRESULT SinkGetIDsOfNames(IDispatch* self, const IID* riid, OLECHAR** names, UINT count, LCID lcid,
                                 DISPID* ids)
{
    /* The position plus one is the identifier returned, so OnProgress at index 2 gives 3. The
       order must stay that of the DISPID enumeration. */
    static const char* const known[] = {"OnStart", "OnStop", "OnProgress", "OnError"};
    (void)self;
    (void)lcid;
    /* Only one name per call is resolved, so requests that add parameter names are refused, and
       ids is left as it was. */
    if (!SameGuid(riid, &IID_NULL) || !names || !ids || count != 1)
        return DISP_E_UNKNOWNNAME;
    for (int index = 0; index < 4; ++index) {
        if (SameName(names[0], known[index])) {
            ids[0] = index + 1;
            return S_OK;
        }
    }
    /* The conventional DISPID_UNKNOWN, set so that the caller does not go on with an uninitialised
       identifier. */
    ids[0] = -1;
    return DISP_E_UNKNOWNNAME;
}

/* The types of OnProgress's arguments, last parameter first as they come. */
static const uint16_t progressTypes[13] = {VT_I4,   VT_I4, VT_BOOL, VT_BOOL, VT_BSTR, VT_BSTR, VT_I8,
                                           VT_I8,   VT_I4, VT_I4,   VT_I4,   VT_I4,   VT_I4};

/* Takes down one event under the lock, since it may run on another thread than the one that waits
   in main. Wrong arguments are counted and the call still returns S_OK, so the batch goes on and
   CheckEvents reports them afterwards. */
static HRESULT SinkInvoke(IDispatch* self, DISPID member, const IID* riid, LCID lcid, WORD flags,
                          DISPPARAMS* params, VARIANT* result, void* exception, UINT* argumentError)
{
    EventSink* sink = (EventSink*)self;
    (void)lcid;
    (void)result;
    (void)exception;
    (void)argumentError;
    /* Must come before the letter is picked: it limits member to 1 through 4, and with it the
       index into the four letters. OnProgress is 3 and takes the letter at index 2, P. */
    if (member < DISPID_ON_START || member > DISPID_ON_ERROR)
        return DISP_E_MEMBERNOTFOUND;
    pthread_mutex_lock(&sink->lock);
    if (sink->eventCount + 1 < sizeof(sink->events))
        sink->events[sink->eventCount++] = "STPE"[member - 1];
    /* Faults of the call as a whole are sorted out first. The branches after this one can
       therefore use params without testing it for null. */
    if (!SameGuid(riid, &IID_NULL) || flags != DISPATCH_METHOD || !params || params->cNamedArgs != 0)
        ++sink->badArguments;
    else if (member == DISPID_ON_START && params->cArgs != 0)
        ++sink->badArguments;
    else if (member == DISPID_ON_STOP) {
        if (params->cArgs == 1 && params->rgvarg[0].vt == VT_I4)
            sink->stopResult = params->rgvarg[0].u.lVal;
        else
            ++sink->badArguments;
        /* Counted even when the argument was wrong, so that the main thread wakes at once and
           reports it rather than waiting out its time limit. */
        ++sink->stopCount;
        pthread_cond_broadcast(&sink->stopped);
    } else if (member == DISPID_ON_PROGRESS) {
        if (params->cArgs != 13)
            ++sink->badArguments;
        else {
            /* Both arrays run from the last parameter to the first, so they are compared index by
               index. Each mismatch adds one to the count. */
            for (UINT index = 0; index < 13; ++index) {
                if (params->rgvarg[index].vt != progressTypes[index])
                    ++sink->badArguments;
            }
        }
    } else if (member == DISPID_ON_ERROR) {
        /* With two arguments in reverse order, index 1 holds the first parameter, the error code.
           The letter E recorded above is enough to make CheckEvents fail the run. */
        if (params->cArgs == 2 && params->rgvarg[1].vt == VT_I4)
            fprintf(stderr, "c_host: OnError 0x%08X\n", (unsigned)params->rgvarg[1].u.lVal);
        else
            ++sink->badArguments;
    }
    pthread_mutex_unlock(&sink->lock);
    return S_OK;
}

/* Positional, so the functions must stand in the slot order of IDispatchVtbl. */
static const IDispatchVtbl sinkVtbl = {SinkQueryInterface, SinkAddRef,        SinkRelease, SinkGetTypeInfoCount,
                                       SinkGetTypeInfo,    SinkGetIDsOfNames, SinkInvoke};

/* The count starts at 1 for the host's own reference, and main expects to find 1 again at the end.
   stopResult starts at -1, so that an OnStop without a usable result cannot pass for success. */
static EventSink sink = {{&sinkVtbl}, 1, PTHREAD_MUTEX_INITIALIZER, PTHREAD_COND_INITIALIZER, {0}, 0, 0, -1, 0};

/* Waits for OnStop; 0 when it did not come within the seconds. */
static int WaitForStop(int seconds)
{
    struct timespec deadline;
    /* The condition variable has default attributes and therefore measures against the realtime
       clock. The deadline is a fixed moment, so spurious wake-ups do not lengthen the wait. */
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_sec += seconds;
    pthread_mutex_lock(&sink.lock);
    int timedOut = 0;
    /* The count is tested before the first wait; an OnStop that arrived before this function was
       called would otherwise be waited for in vain. */
    while (sink.stopCount == 0 && !timedOut)
        timedOut = pthread_cond_timedwait(&sink.stopped, &sink.lock, &deadline) == ETIMEDOUT;
    /* Reads the count again instead of trusting timedOut, so an OnStop that arrives just at the
       deadline still counts. */
    const int stopped = sink.stopCount > 0;
    pthread_mutex_unlock(&sink.lock);
    return stopped;
}

/* Keeps the lock to the end, so late events cannot change what is being judged. The checks are
   independent, and one run can fail several of them. */
static void CheckEvents(void)
{
    pthread_mutex_lock(&sink.lock);
    sink.events[sink.eventCount] = '\0';
    const char* events = sink.events;
    const size_t count = sink.eventCount;
    /* A good record reads like SPPPT. ST also passes, since progress events are allowed but not
       demanded. Testing the length first keeps events[count - 1] from being evaluated for an empty
       record. */
    if (count < 2 || events[0] != 'S' || events[count - 1] != 'T') {
        fprintf(stderr, "c_host: events heard: \"%s\"\n", events);
        Fail("the batch did not open with OnStart and close with OnStop", 0);
    }
    /* Skips the first and the last letter: for SPPT, with count 4, it looks at indexes 1 and 2.
       Writing index + 1 on the left avoids count - 1, which would wrap round to a huge number for
       an empty record. */
    for (size_t index = 1; index + 1 < count; ++index) {
        if (events[index] != 'P') {
            fprintf(stderr, "c_host: events heard: \"%s\"\n", events);
            Fail("an event other than OnProgress between OnStart and OnStop", 0);
            break;
        }
    }
    if (sink.stopCount != 1)
        Fail("OnStop did not come exactly once", sink.stopCount);
    if (sink.stopResult != 0)
        Fail("OnStop did not report all jobs done", sink.stopResult);
    if (sink.badArguments != 0)
        Fail("events came with arguments of the wrong kind", sink.badArguments);
    printf("c_host: events \"%s\"\n", events);
    pthread_mutex_unlock(&sink.lock);
}

/* Asks the module's export for a class object and makes one object. */
static void* CreateObject(DllGetClassObjectFunction getClassObject, const CLSID* clsid, const IID* iid)
{
    IClassFactory* factory = NULL;
    HRESULT hr = getClassObject(clsid, &IID_IClassFactory, (void**)&factory);
    if (FAILED(hr)) {
        Fail("DllGetClassObject", hr);
        return NULL;
    }
    void* object = NULL;
    hr = factory->lpVtbl->CreateInstance(factory, NULL, iid, &object);
    /* Released before the result is tested, so the factory is given back on both paths. The object
       holds a reference of its own. */
    factory->lpVtbl->Release(factory);
    if (FAILED(hr)) {
        Fail("CreateInstance", hr);
        return NULL;
    }
    return object;
}

/* A Flash Video job of the whole clip with one video and one audio stream. */
static IZRV5MediaConverterJob* BuildJob(DllGetClassObjectFunction getClassObject, const char* input,
                                        const char* output)
{
    /* Both objects are created before any check. Whichever one is obtained is released below if
       the other fails, and the caller receives either a finished job that it must release or NULL. */
    IZRV5MediaConverterSampleProfile* profile =
        CreateObject(getClassObject, &CLSID_ZRV5MediaConverterSampleProfile, &IID_IZRV5MediaConverterSampleProfile);
    IZRV5MediaConverterJob* job = CreateObject(getClassObject, &CLSID_ZRV5MediaConverterJob, &IID_IZRV5MediaConverterJob);
    BSTR xml = NULL;
    /* CreateObject has already reported its failure, so this only makes all the following steps
       fall through. */
    HRESULT hr = profile && job ? S_OK : E_POINTER;
    /* Each step runs only while hr is still good and stores its own result there. The first
       failure is thus reported once and the later steps are skipped. */
    if (!FAILED(hr) && FAILED(hr = profile->lpVtbl->CreateSampleProfile(profile, SAMPLEPROFILE_FLASH_VIDEO)))
        Fail("CreateSampleProfile", hr);
    if (!FAILED(hr) && FAILED(hr = profile->lpVtbl->GetProfileXml(profile, &xml)))
        Fail("GetProfileXml", hr);
    if (!FAILED(hr) && FAILED(hr = job->lpVtbl->SetProfileXml(job, xml)))
        Fail("SetProfileXml", hr);
    BSTR destination = NewBstr(output);
    BSTR source = NewBstr(input);
    /* Start 0.0 and stop -1.0 select the whole clip. */
    if (!FAILED(hr) && FAILED(hr = job->lpVtbl->SetSourceFile(job, destination, source, 0.0, -1.0)))
        Fail("SetSourceFile", hr);
    if (!FAILED(hr) && FAILED(hr = job->lpVtbl->AddVideoStream(job, 0, 0)))
        Fail("AddVideoStream", hr);
    if (!FAILED(hr) && FAILED(hr = job->lpVtbl->AddAudioStream(job, 0, 0)))
        Fail("AddAudioStream", hr);
    platform.SysFreeString(source);
    platform.SysFreeString(destination);
    /* The text returned by GetProfileXml belongs to the caller, so it is freed here once the job
       has been given it. */
    platform.SysFreeString(xml);
    if (profile)
        profile->lpVtbl->Release(profile);
    /* A half-built job is not handed out, and releasing it here keeps it from showing up as a
       leftover object in main's last check. */
    if (FAILED(hr) && job) {
        job->lpVtbl->Release(job);
        job = NULL;
    }
    return job;
}

/* Queues the job, connects the sink, runs the batch and waits for its end. */
static void Convert(IZRV5MediaConverter* converter, IZRV5MediaConverterJob* job)
{
    HRESULT hr = converter->lpVtbl->AddJob(converter, job);
    if (FAILED(hr)) {
        Fail("AddJob", hr);
        return;
    }
    IConnectionPointContainer* container = NULL;
    IConnectionPoint* point = NULL;
    DWORD cookie = 0;
    hr = converter->lpVtbl->QueryInterface(converter, &IID_IConnectionPointContainer, (void**)&container);
    if (FAILED(hr)) {
        Fail("QueryInterface for IConnectionPointContainer", hr);
        return;
    }
    hr = container->lpVtbl->FindConnectionPoint(container, &IID_IZRV5MediaConverterEvents, &point);
    /* The connection point carries its own reference, so the container can go at once, whether or
       not the point was found. */
    container->lpVtbl->Release(container);
    if (FAILED(hr)) {
        Fail("FindConnectionPoint", hr);
        return;
    }
    /* The sink must be connected before Start, or OnStart could be missed. The cast to IUnknown
       holds because the first three slots of both tables are the same. */
    hr = point->lpVtbl->Advise(point, (IUnknown*)&sink.dispatch, &cookie);
    if (FAILED(hr))
        Fail("Advise", hr);
    else if (FAILED(hr = converter->lpVtbl->Start(converter)))
        Fail("Start", hr);
    else if (!WaitForStop(120))
        Fail("no OnStop within two minutes", 0);
    else
        CheckEvents();
    /* The cookie stays 0 if Advise failed. After a successful Advise the sink is disconnected even
       when Start failed or the wait ran out, because the module would otherwise keep its reference
       to it. */
    if (cookie != 0 && FAILED(hr = point->lpVtbl->Unadvise(point, cookie)))
        Fail("Unadvise", hr);
    point->lpVtbl->Release(point);
}

/* Prints the reason but does not add to failures; the callers test for NULL and give up. They
   store the result through a void** because ISO C defines no conversion from an object pointer to
   a function pointer. */
static void* Symbol(void* module, const char* name)
{
    void* symbol = dlsym(module, name);
    if (!symbol)
        fprintf(stderr, "c_host: no %s: %s\n", name, dlerror());
    return symbol;
}

/* The platform library lies beside the module, as the system's libraries
   lie beside a Windows host. */
static void* LoadPlatform(const char* modulePath)
{
    char path[4096];
    const char* slash = strrchr(modulePath, '/');
    /* The length of the folder part with its slash: for /a/b/m.dll the slash is at index 4, so 5
       characters are copied and the result is /a/b/libPlatform.so. A path without a slash gives 0
       and leaves the bare library name. */
    const int folder = slash ? (int)(slash - modulePath) + 1 : 0;
    /* snprintf returns the length it needed, so a result of at least the buffer size means the
       path was cut off. */
    if (snprintf(path, sizeof(path), "%.*slibPlatform.so", folder, modulePath) >= (int)sizeof(path))
        return NULL;
    void* library = dlopen(path, RTLD_NOW);
    if (!library) {
        fprintf(stderr, "c_host: %s\n", dlerror());
        return NULL;
    }
    *(void**)&platform.CoInitializeEx = Symbol(library, "CoInitializeEx");
    *(void**)&platform.CoUninitialize = Symbol(library, "CoUninitialize");
    *(void**)&platform.SysAllocStringLen = Symbol(library, "SysAllocStringLen");
    *(void**)&platform.SysFreeString = Symbol(library, "SysFreeString");
    /* All four are required; with one absent the library is closed again and the program ends with
       status 1. */
    if (!platform.CoInitializeEx || !platform.CoUninitialize || !platform.SysAllocStringLen ||
        !platform.SysFreeString) {
        dlclose(library);
        return NULL;
    }
    return library;
}

int main(int argc, char** argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: %s <module> <input clip> <output file>\n", argv[0]);
        /* Wrong usage has a status of its own, apart from the 1 for a failed run. */
        return 2;
    }
    const char* modulePath = argv[1];
    const char* input = argv[2];
    const char* output = argv[3];
    /* A file left by an earlier run would otherwise satisfy the output check at the end. The
       result is ignored because usually there is nothing to remove. */
    remove(output);

    void* library = LoadPlatform(modulePath);
    if (!library)
        return 1;
    void* module = dlopen(modulePath, RTLD_NOW);
    if (!module) {
        fprintf(stderr, "c_host: %s\n", dlerror());
        dlclose(library);
        return 1;
    }
    DllMainFunction dllMain;
    DllGetClassObjectFunction getClassObject;
    DllCanUnloadNowFunction canUnloadNow;
    *(void**)&dllMain = Symbol(module, "DllMain");
    *(void**)&getClassObject = Symbol(module, "DllGetClassObject");
    *(void**)&canUnloadNow = Symbol(module, "DllCanUnloadNow");
    if (!dllMain || !getClassObject || !canUnloadNow) {
        dlclose(module);
        dlclose(library);
        return 1;
    }
    /* What the system's loader does for a module it maps. */
    dllMain(module, DLL_PROCESS_ATTACH, NULL);
    HRESULT hr = platform.CoInitializeEx(NULL, COINIT_MULTITHREADED);
    if (FAILED(hr))
        Fail("CoInitializeEx", hr);

    IZRV5MediaConverter* converter = CreateObject(getClassObject, &CLSID_ZRV5MediaConverter, &IID_IZRV5MediaConverter);
    IZRV5MediaConverterJob* job = converter ? BuildJob(getClassObject, input, output) : NULL;
    if (job) {
        Convert(converter, job);
        /* The host's references to job and converter must both be given back before the two checks
           that follow, or canUnloadNow would report them as live objects. */
        job->lpVtbl->Release(job);
    }
    if (converter)
        converter->lpVtbl->Release(converter);
    /* Only the host's initial reference may remain; a higher count means that one taken through
       AddRef was not returned. */
    if (atomic_load(&sink.refs) != 1)
        Fail("the module kept references to the sink", atomic_load(&sink.refs));
    if ((hr = canUnloadNow()) != S_OK)
        Fail("objects of the module left alive", hr);

    struct stat written;
    /* Asks only that the file exists and is not empty; its content is not examined. */
    if (stat(output, &written) != 0 || written.st_size == 0)
        Fail("no output file", 0);

    platform.CoUninitialize();
    /* The module stays mapped until the process ends, as with a host that
       keeps its servers: the engine's filter catalogue lives as long. */
    return failures == 0 ? 0 : 1;
}
