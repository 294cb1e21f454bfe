#include "BatchEncoderTestSupport.h"

#include "Ravlo2/Settings/CRavloBECmFileFormatSettings.h"
#include "Ravlo2/Settings/RegisterPersistableClasses.h"

#include "Platform/Com/ComApi.h"

namespace batchtest {

ComScope::ComScope()
{
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
}

ComScope::~ComScope()
{
    CoUninitialize();
}

std::unique_ptr<CRavloBEJobEntry> MakeJob(const JobSpec& spec)
{
    RegisterPersistableClasses();
    auto job = std::make_unique<CRavloBEJobEntry>();
    job->SetName(spec.destination.c_str());
    if (spec.formatSettings) {
        CRavloBECmFileFormatSettings settings;
        settings.bTwoPassEncoding.value = spec.twoPass;
        job->SetFormatSettings(&settings);
    }
    CRavloBEOneFileSource source;
    source.SetFileName(spec.source.c_str());
    source.lTitle = spec.title;
    source.lChapter = spec.chapter;
    if (spec.segment) {
        CRavloBESourceSegment segment;
        segment.rtStart = spec.rtStart;
        segment.rtStop = spec.rtStop;
        source.AddSegment(&segment);
    }
    job->AddSource(&source);
    return job;
}

}  // namespace batchtest
