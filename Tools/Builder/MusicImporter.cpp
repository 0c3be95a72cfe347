#include "Tools/Builder/MusicImporter.h"

#include "Assets/Resources/TextAsset.h"
#include "Audio/AudioClip.h"
#include "Tools/Builder/ChartCompiler.h"
#include "Tools/Builder/ScoreRenderer.h"

namespace fs = std::filesystem;

namespace
{
// The clip's "m_Type" of Ogg Vorbis.
constexpr int kOggVorbisType = 14;
} // namespace

void MusicImporter::CreateAsset(Document& document, const fs::path& file, const std::string& assetName)
{
    if (file.extension() == kScoreFileEnding)
    {
        const Score& score = GetScore(file);
        auto& clip = static_cast<AudioClip&>(document.Create(ClassID::AudioClip));
        clip.SetName(assetName);
        clip.m_3D = false;
        if (score.streamed)
            clip.m_Stream = AudioClip::kStreamCompressed;
        m_Clips.emplace_back(&clip, file);
        return;
    }
    const ScoreFinder findScore = [&](const std::string& name, const TextLine& where) -> const Score& {
        const fs::path scoreFile = file.parent_path() / (name + std::string(kScoreFileEnding));
        if (!fs::exists(scoreFile))
            where.Fail("there is no score " + scoreFile.filename().string() + " beside the chart");
        return GetScore(scoreFile);
    };
    auto& chart = static_cast<TextAsset&>(document.Create(ClassID::TextAsset));
    chart.SetName(assetName);
    chart.SetScript(CompileChart(ReadTextLines(file), findScore));
}

void MusicImporter::Render()
{
    for (const auto& [clip, file] : m_Clips)
    {
        std::vector<std::uint8_t> bytes;
        try
        {
            bytes = EncodeOggVorbis(RenderScore(GetScore(file)));
        }
        catch (const BuildError& error)
        {
            throw BuildError(file.string() + ": " + error.what());
        }
        clip->m_Type = kOggVorbisType;
        clip->m_AudioData.assign(bytes.data(), bytes.data() + bytes.size());
    }
}

const Score& MusicImporter::GetScore(const fs::path& file)
{
    auto found = m_Scores.find(file);
    if (found == m_Scores.end())
        found = m_Scores.emplace(file, ParseScore(ReadTextLines(file))).first;
    return found->second;
}
