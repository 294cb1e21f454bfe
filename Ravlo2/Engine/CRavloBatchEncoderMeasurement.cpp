// How AddJob measures a source whose job gives no range: through the media
// analyser, from the first video or audio stream of a media file, or from
// the title or chapter of a DVD-Video or audio CD.

#include "Ravlo2/Engine/CRavloBatchEncoder.h"

#include "Ravlo2/Engine/CRavloPlayerMediaDetector.h"

#include "Platform/Com/ComPtr.h"

#include <cmath>
#include <memory>
#include <new>

namespace {

constexpr double kUnitsPerSecond = 10000000.0;
// Shorter sources cannot be converted.
constexpr LONGLONG kShortestDuration = 100;

// Seconds as 100-ns units, truncated; -1 for a value no 64-bit count holds.
LONGLONG SecondsToUnits(double seconds)
{
    const double units = seconds * kUnitsPerSecond;
    if (!std::isfinite(units) || units >= 9.2e18 || units <= -9.2e18)
        return -1;
    return static_cast<LONGLONG>(units);
}

HRESULT MediaFileDuration(CRavloPlayerMediaDetector& analyser, LONGLONG* duration)
{
    ComPtr<IRavloSourceMediaInfo> media;
    HRESULT hr = analyser.NonDelegatingQueryInterface(IID_IRavloSourceMediaInfo, media.ReleaseAndGetVoidAddressOf());
    if (FAILED(hr))
        return hr;
    LONG count = 0;
    media->GetVideoStreamCount(&count);
    if (count >= 1) {
        VideoStreamRecord video = {};
        hr = media->GetVideoStream(0, &video);
        if (FAILED(hr))
            return hr;
        *duration = SecondsToUnits(video.dDurationSeconds);
        return S_OK;
    }
    count = 0;
    media->GetAudioStreamCount(&count);
    if (count >= 1) {
        AudioStreamRecord audio = {};
        hr = media->GetAudioStream(0, &audio);
        if (FAILED(hr))
            return hr;
        *duration = SecondsToUnits(audio.dDurationSeconds);
        return S_OK;
    }
    return E_INVALIDARG;
}

HRESULT DiscDuration(CRavloPlayerMediaDetector& analyser, LONG title, LONG chapter, LONGLONG* duration)
{
    ComPtr<IPlayerDVDInfo> disc;
    const HRESULT hr = analyser.NonDelegatingQueryInterface(IID_IPlayerDVDInfo, disc.ReleaseAndGetVoidAddressOf());
    if (FAILED(hr))
        return hr;
    if (title < 0)
        return E_INVALIDARG;
    // A query that fails leaves 0, which is too short.
    LONGLONG measured = 0;
    if (chapter >= 0)
        disc->GetChapterDuration(title, chapter, 0, &measured);
    else
        disc->GetTitleDuration(title, 0, &measured, 0);
    *duration = measured;
    return S_OK;
}

// Every segment of the source, or a new one, becomes 0 to duration.
HRESULT SetWholeRange(CRavloBEOneFileSource& source, LONGLONG duration)
{
    const ULONG segments = source.GetSegmentCount();
    if (segments == 0) {
        CRavloBESourceSegment segment;
        segment.rtStart = 0;
        segment.rtStop = duration;
        return source.AddSegment(&segment);
    }
    for (ULONG index = 0; index < segments; ++index) {
        CRavloBESourceSegment* segment = source.GetSegment(index);
        if (!segment)
            return E_FAIL;
        CPSAutoLock guard(segment->GetLock());
        segment->rtStart = 0;
        segment->rtStop = duration;
    }
    return S_OK;
}

} // namespace

HRESULT CRavloBatchEncoder::MeasureSources(CRavloBEJobEntry& job)
{
    HRESULT hr = E_OUTOFMEMORY;
    std::unique_ptr<CRavloPlayerMediaDetector> analyser(new (std::nothrow) CRavloPlayerMediaDetector(&hr));
    if (!analyser)
        return E_OUTOFMEMORY;
    if (FAILED(hr))
        return hr;
    ComPtr<IPlayerMediaAnalyzer> analyzer;
    hr = analyser->NonDelegatingQueryInterface(IID_IPlayerMediaAnalyzer, analyzer.ReleaseAndGetVoidAddressOf());
    if (FAILED(hr))
        return hr;

    const ULONG sources = job.GetSourceCount();
    for (ULONG index = 0; index < sources; ++index) {
        CRavloBEOneFileSource* source = job.GetSource(index);
        if (!source)
            return E_INVALIDARG;
        hr = analyzer->AnalyseA(source->GetFileName(), 0);
        if (FAILED(hr))
            return hr;
        GUID type = GUID_NULL;
        hr = analyzer->GetMediaType(&type);
        if (FAILED(hr))
            return hr;
        source->SetFileType(type);

        LONGLONG duration = 0;
        if (analyzer->IsMediaFile() == S_OK)
            hr = MediaFileDuration(*analyser, &duration);
        else if (analyzer->IsDVD() == S_OK || (analyzer->IsDVDVR() != S_OK && analyzer->IsAudioCD() == S_OK))
            hr = DiscDuration(*analyser, source->GetTitle(), source->GetChapter(), &duration);
        else
            hr = E_INVALIDARG; // DVD-VR recordings are not converted
        if (FAILED(hr))
            return hr;
        if (duration < kShortestDuration)
            return E_INVALIDARG;
        hr = SetWholeRange(*source, duration);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}
