// Scores and charts of a content folder as assets: a score (NAME.score) becomes an Ogg Vorbis clip that the
// synthesiser renders, and a chart (NAME.chart) the chart text that its score's tempo map times. Both are named by
// their paths without the ending, as other assets are. Main thread.
#pragma once

#include "Tools/Builder/Document.h"
#include "Tools/Builder/Score.h"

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

    // Renders the clips of every score.
    void Render();

private:
    const Score& GetScore(const std::filesystem::path& file);

    std::map<std::filesystem::path, Score> m_Scores;
    std::vector<std::pair<AudioClip*, std::filesystem::path>> m_Clips;
};
