/*
 * Gives the batch encoder tests a COM apartment bound to a scope and jobs built from a plain
 * request. MakeJob fills the format settings and the source as locals, then hands each to the job
 * by address before it returns.
 */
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

std::unique_ptr<CRavloBEJobEntry> MakeJob(const JobRequest& request)
{
    RegisterPersistableClasses();
    auto job = std::make_unique<CRavloBEJobEntry>();
    job->SetName(request.destination.c_str());
    if (request.formatSettings) {
        CRavloBECmFileFormatSettings settings;
        settings.eContainerFormat.SelectByValue(request.container);
        settings.bTwoPassEncoding.value = request.twoPass;
        job->SetFormatSettings(&settings);
    }
    CRavloBEOneFileSource source;
    source.SetFileName(request.source.c_str());
    source.lTitle = request.title;
    source.lChapter = request.chapter;
    // Without a segment the source carries no range at all; with one, ends left at -1 are passed
    // on as an open range.
    if (request.segment) {
        CRavloBESourceSegment segment;
        segment.rtStart = request.rtStart;
        segment.rtStop = request.rtStop;
        source.AddSegment(&segment);
    }
    job->AddSource(&source);
    return job;
}

}  // namespace batchtest
