// When each beat of a piece falls: a list of tempo changes, each from a beat on, in quarter notes a minute. Beats are
// quarter notes counted from 0 at the start of the piece. The first change lies at beat 0. Values, any thread.
#pragma once

#include <vector>

struct TempoChange
{
    double beat = 0;
    double bpm = 0;
};

class TempoMap
{
public:
    TempoMap() = default;
    // `changes` ordered by beat, the first at beat 0, every tempo above 0.
    explicit TempoMap(std::vector<TempoChange> changes) : m_Changes(std::move(changes)) {}

    const std::vector<TempoChange>& GetChanges() const { return m_Changes; }
    // The seconds from the start at which `beat` falls; beats before 0 at the first tempo.
    double GetSeconds(double beat) const;

private:
    std::vector<TempoChange> m_Changes;
};
