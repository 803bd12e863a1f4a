#pragma once

#include <chrono>
#include <iosfwd>
#include <string>
#include <vector>

#include "driver/AutoPlayer.h"
#include "driver/FrameHost.h"
#include "driver/GameDriver.h"
#include "driver/RunRecorder.h"
#include "driver/ScriptCommand.h"
#include "driver/ScriptRunner.h"
#include "driver/SimOptions.h"
#include "engine/scene/World.h"

// One headless run of the real game: boots it with the options' save, seed, step and content,
// steps it frame by frame (every frame watched by the run recorder, and by the progress line
// when it is on), plays a script and then the auto-player, and writes the balance report.
class HeadlessRun : public FrameHost {
public:
    explicit HeadlessRun(const SimOptions& options);

    // Starts the game; false when it could not (the log says why).
    bool Boot();
    void Frame() override;
    bool stopped() const override;

    ScriptRunner::Outcome RunScript(const std::vector<ScriptCommand>& commands, std::ostream& out);
    // Runs for --seconds, or until --until-level is entered (the auto-player playing when
    // asked). False when the level was not reached within the limit.
    bool RunToEnd();
    // Writes the report to the options' path (when given); returns why it could not, or "".
    std::string WriteReport() const;
    // The errors logged so far, leaving out the game's one designed message.
    static std::vector<std::string> RunErrors();
    // The short summary printed after a run without a script.
    std::string Summary() const;

    // Turns the progress line on standard error on or off.
    void ShowProgress(bool show) { progress_ = show; }

    eng::World& world() { return world_; }
    const eng::World& world() const { return world_; }
    GameDriver& driver() { return driver_; }
    RunRecorder& recorder() { return recorder_; }
    AutoPlayer& autoplayer() { return autoplayer_; }
    int level() const;

private:
    void PrintProgress();

    SimOptions options_;
    eng::World world_;
    RunRecorder recorder_;
    GameDriver driver_;
    AutoPlayer autoplayer_;
    bool progress_ = false;
    bool progressShown_ = false;
    std::chrono::steady_clock::time_point started_;
    std::chrono::steady_clock::time_point lastProgress_;
};
