// The MP4 path of the single-file source: the MP4 source parses the file
// itself; its first video and audio streams get the decoders the decoder
// search finds.

#include "Ravlo2/Engine/Sources/CRavloBEUniFileSource.h"

#include "Ravlo2/Engine/GraphUtilities.h"
#include "Ravlo2/Engine/Sources/UniFileSourceClasses.h"

// Loads the file into the MP4 source, kept in m_splitter, and leads its first video pin through a
// searched decoder to a registered output. BuildMp4AudioPart later takes the audio pin from the
// same m_splitter, so the video part has to run first. A file without video or without sound is
// accepted, but a stream that is present and finds no decoder ends the build with E_FAIL.
HRESULT CRavloBEUniFileSource::BuildMp4Graph(LPCWSTR path)
{
    if (!m_graph || !Graph())
        return E_POINTER;
    if (m_state == RAVLO_BUILD_SECOND_PASS)
        return S_OK;
    HRESULT hr = AddLoadedSource(UniFileClasses::Mp4Source, nullptr, path, &m_splitter);
    if (FAILED(hr))
        return hr;
    ComPtr<IPin> videoPin;
    if (SUCCEEDED(GetOutputPinWithMediaType(m_splitter, 0, MEDIATYPE_Video, nullptr, &videoPin))) {
        ComPtr<IBaseFilter> decoder;
        // Only S_OK counts; any other success code is turned into a failure too, because the steps
        // below need a decoder.
        if (FindVideoDecoder(Graph(), videoPin, &decoder) != S_OK)
            return E_FAIL;
        ComPtr<IPin> decoded;
        hr = AddDecoderThrough(videoPin, decoder, u"Video Decoder", &decoded);
        if (FAILED(hr))
            return hr;
        hr = RegisterPin(decoded);
        if (FAILED(hr))
            return hr;
    }
    return FinishVideoPart();
}

HRESULT CRavloBEUniFileSource::BuildMp4AudioPart()
{
    ComPtr<IPin> audioPin;
    if (!m_splitter || FAILED(GetOutputPinWithMediaType(m_splitter, 0, MEDIATYPE_Audio, nullptr, &audioPin)))
        return S_OK;
    WAVEFORMATEX format = {};
    HRESULT hr = GetPinWaveFormat(audioPin, &format);
    if (FAILED(hr))
        return hr;
    // PCM is registered straight from the source and never reaches the decoder search.
    if (format.wFormatTag == WAVE_FORMAT_PCM)
        return RegisterPin(audioPin);
    ComPtr<IBaseFilter> decoder;
    // Stricter than the AVI path, which falls back to the ACM wrapper when this search fails.
    if (FindAudioDecoder(Graph(), audioPin, &decoder) != S_OK)
        return E_FAIL;
    ComPtr<IPin> decoded;
    hr = AddDecoderThrough(audioPin, decoder, u"Audio Decoder", &decoded);
    if (FAILED(hr))
        return hr;
    return RegisterPin(decoded);
}
