#pragma once

#include <string>
#include <vector>

class RunRecorder;

// The balance report of a run: one self-contained HTML page (inline SVG charts, no scripts and
// nothing fetched from elsewhere). For each level played: the time to complete it, money and
// income per minute over time, every purchase on a timeline, the time spent waiting for money,
// customers served and the share of time workers were idle. Amounts are in the game's short
// form ("12K").
class HtmlReport {
public:
    std::string title = "Balance report";
    // One line about how the run was made (seed, step, who played).
    std::string settings;

    // The page for the recorded run.
    std::string Render(const RunRecorder& run) const;
    // Writes the page; returns why it could not, or "".
    std::string Write(const std::string& path, const RunRecorder& run) const;

    // "1:05:03", "4:07", "0:12" for game seconds.
    static std::string Duration(double seconds);
};
