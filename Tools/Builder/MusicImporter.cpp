/*
 * Turns scores into audio clips and charts into text assets. CreateAsset and AddExcerpt only set
 * up clips and note them; Render, called after them, produces the sound and fills them in. The
 * clips are held by plain pointers and so have to stay alive until then. Clips, excerpts and
 * charts share the parsed scores that GetScore keeps.
 */
#include "Tools/Builder/MusicImporter.h"

#include "Assets/Resources/TextAsset.h"
#include "Audio/AudioClip.h"
#include "Tools/Builder/ChartCompiler.h"
#include "Tools/Builder/ScoreRenderer.h"

#include <cmath>
#include <set>

namespace fs = std::filesystem;

namespace
{
// The clip's "m_Type" of Ogg Vorbis.
constexpr int kOggVorbisType = 14;

// The sample frame of the rendered score that sounds at the beat.
std::size_t FrameAt(const Score& score, double beat)
{
    return static_cast<std::size_t>(std::llround(score.tempo.GetSeconds(beat) * RenderedSound::kSampleRate));
}
} // namespace

void MusicImporter::CreateAsset(Document& document, const fs::path& file, const std::string& assetName)
{
    if (file.extension() == kScoreFileEnding)
    {
        // Parsing the score now makes a mistake in it show before any rendering starts.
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
        // Checked here so that the failure points at the chart's line that names the score.
        if (!fs::exists(scoreFile))
            where.Fail("there is no score " + scoreFile.filename().string() + " beside the chart");
        return GetScore(scoreFile);
    };
    auto& chart = static_cast<TextAsset&>(document.Create(ClassID::TextAsset));
    chart.SetName(assetName);
    chart.SetScript(CompileChart(ReadTextLines(file), findScore));
}

void MusicImporter::AddExcerpt(AudioClip& clip, const fs::path& scoreFile, const SourceNode& excerpt)
{
    excerpt.AllowOnly({"score", "from", "beats"});
    const Score& score = GetScore(scoreFile);
    const double from = excerpt["from"].As<double>("the beat the excerpt starts on");
    const double beats = excerpt["beats"].As<double>("the excerpt's length in beats");
    // The conditions are written as negations so that a NaN fails as well. In a form of 32 beats,
    // 4 beats from 28 fit and 5 do not.
    if (!(from >= 0) || !(beats > 0) || !(from + beats <= score.lengthBeats))
        excerpt.Fail("the excerpt lies outside the form, which has " + std::to_string(std::lround(score.lengthBeats)) +
                     " beats");
    // Both ends are rounded to whole frames, so a tiny length can leave no frame to encode.
    if (FrameAt(score, from + beats) <= FrameAt(score, from))
        excerpt.Fail("the excerpt is shorter than one sample of the rendered music");
    clip.m_3D = false;
    if (score.streamed)
        clip.m_Stream = AudioClip::kStreamCompressed;
    m_Excerpts.push_back({&clip, scoreFile, from, beats});
}

void MusicImporter::Render()
{
    // Gathers the files of both lists without repeats: a score with one clip and three excerpts is
    // rendered once.
    std::set<fs::path> files;
    for (const auto& [clip, file] : m_Clips)
        files.insert(file);
    for (const Excerpt& excerpt : m_Excerpts)
        files.insert(excerpt.file);
    const auto store = [](AudioClip& clip, const std::vector<std::uint8_t>& bytes) {
        clip.m_Type = kOggVorbisType;
        clip.m_AudioData.assign(bytes.data(), bytes.data() + bytes.size());
    };
    for (const fs::path& file : files)
    {
        try
        {
            const Score& score = GetScore(file);
            // Lives for one turn of the loop, so only one rendered score is held at a time.
            const RenderedSound sound = RenderScore(score);
            for (const auto& [clip, clipFile] : m_Clips)
            {
                if (clipFile == file)
                    store(*clip, EncodeOggVorbis(sound));
            }
            for (const Excerpt& excerpt : m_Excerpts)
            {
                if (excerpt.file != file)
                    continue;
                const std::size_t first = FrameAt(score, excerpt.fromBeat);
                // The end is worked out from its own beat and not from a rounded length. Excerpts
                // that meet at a beat thus meet at the same frame, and tempo changes in between
                // are counted.
                const std::size_t end = FrameAt(score, excerpt.fromBeat + excerpt.beats);
                store(*excerpt.clip, EncodeOggVorbis(CutExcerpt(sound, first, end - first)));
            }
        }
        catch (const BuildError& error)
        {
            // Adds the score's path, which the rendering and encoding calls are not given.
            throw BuildError(file.string() + ": " + error.what());
        }
    }
}

// Parses a score on first use. The reference stays valid while other scores are added, because
// std::map does not move its elements.
const Score& MusicImporter::GetScore(const fs::path& file)
{
    auto found = m_Scores.find(file);
    if (found == m_Scores.end())
        found = m_Scores.emplace(file, ParseScore(ReadTextLines(file))).first;
    return found->second;
}
