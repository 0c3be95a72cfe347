// A piece of music as its text score gives it: the tempo map, the instruments and every note they play, in beats from
// the start. A score is written in sections that a form lays out in order, so a part that comes back is written once.
// The text format is described in docs/content.md. Values, any thread.
#pragma once

#include "Tools/Builder/TempoMap.h"
#include "Tools/Builder/TextLines.h"

#include <string>
#include <vector>

struct ScoreInstrument
{
    std::string name;
    // The General MIDI program, 0 to 127; drums play the standard kit.
    int program = 0;
    bool drums = false;
    int volume = 100;
    int pan = 64;
    int reverb = 40;
    // The synthesiser's channel; drums always take the tenth.
    int channel = 0;
};

struct ScoreNote
{
    int instrument = 0;
    double beat = 0;
    double length = 0;
    int key = 0;
    int velocity = 0;
};

struct Score
{
    std::string title;
    TempoMap tempo;
    // Where the form ends.
    double lengthBeats = 0;
    // How long notes may ring on after it, the last moments fading out.
    double tailSeconds = 3;
    // Whether the game keeps the sound encoded and decodes it as it plays, rather than whole when it loads.
    bool streamed = false;
    std::vector<ScoreInstrument> instruments;
    // In order of their beats.
    std::vector<ScoreNote> notes;
};

// Fails at the first mistake with its file and line.
Score ParseScore(const std::vector<TextLine>& lines);
