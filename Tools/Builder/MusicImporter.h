// Scores and charts of a content folder as assets: a score (NAME.score) becomes an Ogg Vorbis clip that the
// synthesiser renders, and a chart (NAME.chart) the chart text that its score's tempo map times. Both are named by
// their paths without the ending, as other assets are. A clip may also be an excerpt of a score, a stretch of beats
// of what it plays. Main thread.
#pragma once

#include "Tools/Builder/Document.h"
#include "Tools/Builder/Score.h"
#include "Tools/Builder/SourceNode.h"

#include <filesystem>
#include <map>

class AudioClip;

inline constexpr std::string_view kScoreFileEnding = ".score";
inline constexpr std::string_view kChartFileEnding = ".chart";

class MusicImporter
{
public:
    // Makes the asset of a score or chart file in `document`. A chart is compiled at once; a clip waits for Render.
    void CreateAsset(Document& document, const std::filesystem::path& file, const std::string& assetName);

    // Makes `clip` the excerpt of the score in `scoreFile` that `excerpt` describes: `beats` from the beat `from`, as
    // the score sounds there. It waits for Render. Fails, at the description, on a stretch outside the form.
    void AddExcerpt(AudioClip& clip, const std::filesystem::path& scoreFile, const SourceNode& excerpt);

    // Renders the clips of every score and of every excerpt, each score once.
    void Render();

private:
    struct Excerpt
    {
        AudioClip* clip;
        std::filesystem::path file;
        double fromBeat;
        double beats;
    };

    const Score& GetScore(const std::filesystem::path& file);

    std::map<std::filesystem::path, Score> m_Scores;
    std::vector<std::pair<AudioClip*, std::filesystem::path>> m_Clips;
    std::vector<Excerpt> m_Excerpts;
};
