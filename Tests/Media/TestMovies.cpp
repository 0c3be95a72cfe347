/*
 * Makes the test movies by writing raw pictures to a file and having the ffmpeg command encode
 * them losslessly. The movie with tones starts from the finished colour movie and adds one
 * generated audio track for each tone. A failed command throws, so callers get a path only after
 * ffmpeg has reported success.
 */
#include "Tests/Media/TestMovies.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

const std::vector<Rgb>& TestMovieColors()
{
    // Tests index this list by frame number and count on its length: eight frames at 4 a second
    // make 2 s.
    static const std::vector<Rgb> colors = {
        {255, 0, 0},   {0, 255, 0},   {0, 0, 255},     {255, 255, 0},
        {0, 255, 255}, {255, 0, 255}, {255, 255, 255}, {128, 64, 32},
    };
    return colors;
}

std::string MakeMovie(const TemporaryFolder& folder, const std::string& name, int width, int height, int fps,
                      const std::vector<std::vector<std::uint8_t>>& pictures)
{
    const std::string raw = folder.Path(name + ".rgb");
    {
        // The block closes the stream, and so flushes it, before ffmpeg reads the file.
        std::ofstream file(raw, std::ios::binary);
        for (const std::vector<std::uint8_t>& picture : pictures)
            file.write(reinterpret_cast<const char*>(picture.data()), static_cast<std::streamsize>(picture.size()));
    }
    const std::string movie = folder.Path(name + ".mkv");
    // Raw frames carry no header, so their size, format and rate must be given ahead of the input.
    // Storing them as bgr0 avoids a conversion to YUV, which could shift the colours.
    const std::string command = "ffmpeg -v error -y -f rawvideo -pix_fmt rgb24 -s " + std::to_string(width) + "x" +
                                std::to_string(height) + " -r " + std::to_string(fps) + " -i '" + raw +
                                "' -c:v ffv1 -pix_fmt bgr0 '" + movie + "'";
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("ffmpeg could not make " + movie);
    return movie;
}

std::string MakeColorMovie(const TemporaryFolder& folder, const std::string& name, int width, int height, int fps)
{
    std::vector<std::vector<std::uint8_t>> pictures;
    for (const Rgb& color : TestMovieColors())
    {
        std::vector<std::uint8_t> picture;
        for (int i = 0; i < width * height; ++i)
            picture.insert(picture.end(), color.begin(), color.end());
        pictures.push_back(std::move(picture));
    }
    return MakeMovie(folder, name, width, height, fps, pictures);
}

std::string MakeColorMovieWithTones(const TemporaryFolder& folder, const std::string& name, int width, int height,
                                    int fps, const std::vector<TestTone>& tones)
{
    // Named apart from the result, since ffmpeg cannot write over the file it is reading.
    const std::string picture = MakeColorMovie(folder, name + "-picture", width, height, fps);
    const double seconds = static_cast<double>(TestMovieColors().size()) / fps;
    const std::string movie = folder.Path(name + ".mkv");
    std::ostringstream command;
    command << "ffmpeg -v error -y -i '" << picture << "'";
    for (const TestTone& tone : tones)
    {
        // A tone is an input of its own, with one expression for each channel, parted by bars. The
        // escaped commas stay inside the expression; bare ones would end the filter.
        command << " -f lavfi -i 'aevalsrc=exprs=";
        for (std::size_t channel = 0; channel < tone.levels.size(); ++channel)
            command << (channel > 0 ? "|" : "") << "if(between(t\\," << tone.from << "\\," << tone.to << ")\\,"
                    << tone.levels[channel] << "*sin(2*PI*" << tone.frequency << "*t)\\,0)";
        command << ":s=" << tone.rate << ":d=" << seconds << "'";
    }
    // Without explicit maps ffmpeg would keep only one audio track. Input 0 is the picture, so
    // track 0 comes from input 1.
    command << " -map 0:v";
    for (std::size_t track = 0; track < tones.size(); ++track)
        command << " -map " << track + 1 << ":a";
    command << " -c:v copy";
    for (std::size_t track = 0; track < tones.size(); ++track)
        command << " -c:a:" << track << " " << tones[track].codec;
    command << " '" << movie << "'";
    if (std::system(command.str().c_str()) != 0)
        throw std::runtime_error("ffmpeg could not make " + movie + ": " + command.str());
    return movie;
}
