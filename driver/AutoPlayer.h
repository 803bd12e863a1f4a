#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/BigInt.h"

class GameDriver;
class RunRecorder;

// A player that taps as a sensible person would. Its whole rule is in AutoPlayer.cpp: open any
// box that is waiting; otherwise buy the cheapest useful purchase (an area, a grade, a task),
// waiting for the money when it cannot pay yet; open the next level as soon as the level is
// complete and the wallet holds its price. Every purchase is made with taps and presses through
// the driver, so the game's own input path, panels and prices decide what happens.
class AutoPlayer {
public:
    // One thing the player could buy now.
    struct Choice {
        std::string what;  // "area 2", "grade m_wt1", "task 0", "next level"
        eng::BigInt price;
        enum class Kind { Area, Grade, Task, NextLevel } kind = Kind::Area;
        int index = 0;  // area number, kind number, task number
    };

    AutoPlayer(GameDriver& driver, RunRecorder* recorder);

    // Game seconds between two looks at the shop when there is nothing to do.
    double lookEvery = 0.5;
    // Open the next level when the level is complete.
    bool openNextLevel = true;

    // One look: does one thing (opens a box or makes a purchase) or waits lookEvery seconds.
    void Step();
    // Everything worth buying now, cheapest first (the rule).
    std::vector<Choice> Choices() const;
    // What the player could not do and why, once per reason (for the run's summary).
    const std::vector<std::string>& problems() const { return problems_; }
    // Every box opened and every kind at the top grade.
    bool LevelComplete() const;

private:
    bool OpenWaitingBox();
    // Closes the open panel as a player would: its close control, or a tap beside the upgrade
    // panel once it lets itself be closed.
    void ClosePanels();
    // The kind whose upgrade panel is open, or -1.
    int OpenUpgradeKind() const;
    bool Buy(const Choice& choice);
    bool BuyGrade(int kind);
    bool BuyTask(int index);
    bool OpenNextLevel();
    void Note(const std::string& problem);

    GameDriver& driver_;
    RunRecorder* recorder_;
    std::vector<std::string> problems_;
    // Game time until which a purchase path that failed is not tried again.
    double gradesBlockedUntil_ = 0.0;
    double tasksBlockedUntil_ = 0.0;
    double nextLevelBlockedUntil_ = 0.0;
    // The level object last seen (0: none yet).
    uint64_t levelSeen_ = 0;
};
