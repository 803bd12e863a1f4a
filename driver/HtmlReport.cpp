/*
 * Builds the report as one string and writes it to disk. Render puts a summary table first and
 * then one section per level. A section turns the level's samples into Series, and LineChart and
 * Timeline draw those as SVG text. The recorder counts time from the start of the run, so the
 * helpers here subtract enteredAt to make each level's axis begin at 0. A level still being played
 * has no end of its own, and the recorder's current time is passed down to stand in for it.
 */
#include "driver/HtmlReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "driver/RunRecorder.h"
#include "game/wallet/SaveManager.h"

namespace {

using LevelRun = RunRecorder::LevelRun;

// The margins leave a plot area of 880 - 64 - 16 = 800 by 220 - 12 - 28 = 180 pixels. Amount
// labels go in the left margin and clock labels in the bottom one.
constexpr double kChartWidth = 880.0;
constexpr double kChartHeight = 220.0;
constexpr double kLeft = 64.0;
constexpr double kBottom = 28.0;
constexpr double kTop = 12.0;
constexpr double kRight = 16.0;

// Works in one pass, so the "&" of an entity it has just added is not escaped again. Single quotes
// pass through unchanged, so attributes holding escaped text must be written with double quotes.
std::string Escape(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// snprintf cuts the text at 63 characters, so a huge value loses its tail instead of overrunning
// the buffer.
std::string Fixed(double v, int decimals = 1) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Used for axis values, which are computed as doubles. NaN and infinity have no whole-number form,
// so they become "-" before the conversion; the floor drops any fraction.
std::string Short(double amount) {
    if (!std::isfinite(amount)) return "-";
    return SaveManager::NumDispose(eng::BigInt(std::floor(amount)), 1);
}

std::string Short(const eng::BigInt& amount) {
    return SaveManager::NumDispose(amount, 1);
}

// A round step for about `ticks` divisions of `span`.
double NiceStep(double span, int ticks) {
    // log10 of zero or a negative span has no usable result, so such spans get a step of 1.
    if (span <= 0.0) return 1.0;
    const double raw = span / ticks;
    // The power of ten at or below the raw step. A span of 1000 in 4 ticks gives raw 250 and power
    // 100; 100 and 200 are too small, so the step is 500. Rounding upwards keeps the number of
    // divisions at or under `ticks`.
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0, 10.0}) {
        if (raw <= m * power) return m * power;
    }
    // The factor 10 normally matches already. This covers rounding in log10 and pow that leaves
    // raw just above it.
    return 10.0 * power;
}

// A step of the time axis that reads well on a clock: 10 s, 15 s, 30 s, 1 min, 2 min, ...
double TimeStep(double span, int ticks) {
    static const double kSteps[] = {5,   10,   15,   30,   60,    120,   300,   600,
                                    900, 1800, 3600, 7200, 10800, 21600, 43200, 86400};
    // Takes the smallest step that gives at most `ticks` divisions. For 500 s and 8 ticks, 60 s
    // would give 8.3, so the step is 120 s. Spans too long even for one-day steps fall back to a
    // decimal step.
    for (const double s : kSteps) {
        if (span / s <= ticks) return s;
    }
    return NiceStep(span, ticks);
}

// x and y run in parallel: LineChart walks x and reads y at the same index, so both must have the
// same length.
struct Series {
    std::vector<double> x;  // game seconds since the level was entered
    std::vector<double> y;
};

// x is in seconds since the level was entered, the same unit as Series::x, because both go through
// the same scaling.
struct Marker {
    double x;
    std::string label;
};

// One line chart: time along x (minutes:seconds), amounts along y in short form, purchases as
// thin vertical marks with their names as tooltips.
std::string LineChart(const Series& s, const std::string& colour, const std::string& yName,
                      double xSpan, const std::vector<Marker>& markers) {
    const double w = kChartWidth - kLeft - kRight;
    const double h = kChartHeight - kTop - kBottom;
    double yMax = 0.0;
    for (const double v : s.y) yMax = std::max(yMax, v);
    // A chart whose amounts are all zero is scaled as if its maximum were 1, which keeps the step
    // and the later division by yMax above zero.
    const double yStep = NiceStep(yMax > 0.0 ? yMax : 1.0, 4);
    // Raises the top of the axis to a whole number of steps. A maximum of 1300 gives a step of 500
    // and an axis up to 1500.
    yMax = std::max(yStep, std::ceil(yMax / yStep) * yStep);
    // A level seen for less than a second would otherwise divide by zero or stretch its few points
    // wildly.
    xSpan = std::max(xSpan, 1.0);
    const auto X = [&](double x) { return kLeft + w * x / xSpan; };
    // SVG's y grows downwards, so amounts are flipped: 0 lands on the bottom edge at 192 and yMax
    // on the top edge at 12.
    const auto Y = [&](double y) { return kTop + h * (1.0 - y / yMax); };

    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Fixed(kChartWidth, 0) +
                      "\" height=\"" + Fixed(kChartHeight, 0) + "\" role=\"img\" aria-label=\"" +
                      Escape(yName) + "\">";
    svg += "<rect x=\"" + Fixed(kLeft, 0) + "\" y=\"" + Fixed(kTop, 0) + "\" width=\"" +
           Fixed(w, 0) + "\" height=\"" + Fixed(h, 0) + "\" fill=\"#fbfaf7\" stroke=\"#ccc\"/>";
    // The extra half step absorbs the error built up by repeated addition, so the top grid line is
    // not lost.
    for (double v = 0.0; v <= yMax + yStep * 0.5; v += yStep) {
        svg += "<line x1=\"" + Fixed(kLeft) + "\" x2=\"" + Fixed(kLeft + w) + "\" y1=\"" +
               Fixed(Y(v)) + "\" y2=\"" + Fixed(Y(v)) + "\" stroke=\"#e4e1da\"/>";
        svg += "<text x=\"" + Fixed(kLeft - 6) + "\" y=\"" + Fixed(Y(v) + 4) +
               "\" text-anchor=\"end\">" + Escape(Short(v)) + "</text>";
    }
    const double xStep = TimeStep(xSpan, 8);
    // The tolerance is only a hundredth of a step here, because xSpan is seldom a multiple of
    // xStep and a wider one could put a label outside the plot.
    for (double t = 0.0; t <= xSpan + xStep * 0.01; t += xStep) {
        svg += "<text x=\"" + Fixed(X(t)) + "\" y=\"" + Fixed(kChartHeight - 8) +
               "\" text-anchor=\"middle\">" + HtmlReport::Duration(t) + "</text>";
    }
    // SVG paints in document order, so drawing the marks before the polyline keeps the curve on
    // top of them.
    for (const Marker& m : markers) {
        svg += "<line class=\"buy\" x1=\"" + Fixed(X(m.x)) + "\" x2=\"" + Fixed(X(m.x)) +
               "\" y1=\"" + Fixed(kTop) + "\" y2=\"" + Fixed(kTop + h) + "\"><title>" +
               Escape(m.label) + "</title></line>";
    }
    std::string points;
    for (size_t i = 0; i < s.x.size(); ++i) {
        if (i > 0) points += ' ';
        points += Fixed(X(s.x[i]));
        points += ',';
        points += Fixed(Y(s.y[i]));
    }
    svg += "<polyline fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"2\" points=\"" +
           points + "\"/>";
    svg += "<text x=\"" + Fixed(kLeft + 6) + "\" y=\"" + Fixed(kTop + 14) + "\" class=\"name\">" +
           Escape(yName) + "</text>";
    return svg + "</svg>";
}

// Purchases along one line: a dot per purchase, its name and price as a tooltip, and the name
// written beside the dot where there is room.
std::string Timeline(const LevelRun& run, double xSpan) {
    // The same left edge and width as in LineChart, so with the same span each dot stands directly
    // below its mark in the charts.
    const double w = kChartWidth - kLeft - kRight;
    const double height = 64.0;
    xSpan = std::max(xSpan, 1.0);
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Fixed(kChartWidth, 0) +
                      "\" height=\"" + Fixed(height, 0) +
                      "\" role=\"img\" aria-label=\"purchases\">";
    svg += "<line x1=\"" + Fixed(kLeft) + "\" x2=\"" + Fixed(kLeft + w) +
           "\" y1=\"20\" y2=\"20\" stroke=\"#999\"/>";
    svg += "<text x=\"" + Fixed(kLeft - 6) + "\" y=\"24\" text-anchor=\"end\">buys</text>";
    // Far enough left that the first purchase gets its label.
    double lastLabelEnd = -1e9;
    for (const RunRecorder::Purchase& p : run.purchases) {
        const double x = kLeft + w * (p.time - run.enteredAt) / xSpan;
        svg += "<circle cx=\"" + Fixed(x) + "\" cy=\"20\" r=\"5\" class=\"dot\"><title>" +
               Escape(HtmlReport::Duration(p.time - run.enteredAt) + "  " + p.what + "  " +
                      Short(p.price)) +
               "</title></circle>";
        const std::string label = p.what + " " + Short(p.price);
        // A label that would start on top of the last one written is left out. The dot is drawn
        // regardless, and its tooltip still gives the name and price.
        if (x > lastLabelEnd) {
            svg += "<text x=\"" + Fixed(x) + "\" y=\"44\" transform=\"rotate(20 " + Fixed(x) +
                   " 44)\">" + Escape(label) + "</text>";
            // Estimates the label's width at 7.0 * 0.6 = 4.2 pixels per byte, so 20 bytes reserve
            // 84 pixels. Names with multi-byte UTF-8 characters reserve more than their letter
            // count suggests.
            lastLabelEnd = x + 7.0 * double(label.size()) * 0.6;
        }
    }
    return svg + "</svg>";
}

// A level that is still open is measured up to the current time, since its leftAt is -1 and would
// give a negative length.
double EndOf(const LevelRun& run, double now) {
    return run.complete() ? run.leftAt : now;
}

// Income per minute at each sample: what was earned over the minute before it (or since the
// level was entered, scaled to a minute, early on).
Series IncomePerMinute(const LevelRun& run) {
    Series s;
    // Samples are in time order, so the start of the window only moves forward and the whole
    // series takes one pass.
    size_t back = 0;
    for (size_t i = 0; i < run.samples.size(); ++i) {
        const auto& now = run.samples[i];
        while (back < i && now.time - run.samples[back].time > 60.0) ++back;
        const double span = now.time - run.samples[back].time;
        // Subtracting before converting keeps small differences that two very large doubles would
        // round away.
        const double earned = (now.earned - run.samples[back].earned).ToDouble();
        s.x.push_back(now.time - run.enteredAt);
        // The first sample is its own window start, so its span is 0 and it is plotted as 0. With
        // 100 earned after 20 s the point is 100 * 60 / 20 = 300. Spans under a second count as a
        // full second, which stops the first earnings from making a huge spike.
        s.y.push_back(span > 0.0 ? earned * 60.0 / std::max(span, 1.0) : 0.0);
    }
    return s;
}

Series MoneyOverTime(const LevelRun& run) {
    Series s;
    for (const auto& sample : run.samples) {
        s.x.push_back(sample.time - run.enteredAt);
        s.y.push_back(sample.money.ToDouble());
    }
    return s;
}

// The wait share is taken from the time played so far: 30 s of waiting in 120 s shows as 25%. A
// level entered just now has played 0 s and shows 0% instead of dividing by zero.
std::string SummaryRow(const LevelRun& run, double now) {
    const double played = EndOf(run, now) - run.enteredAt;
    std::string row = "<tr><td>" + std::to_string(run.level) + "</td>";
    row += "<td>" +
           (run.complete() ? HtmlReport::Duration(played)
                           : "not completed (" + HtmlReport::Duration(played) + " played)") +
           "</td>";
    row += "<td>" + Escape(Short(run.earned)) + "</td>";
    row += "<td>" + std::to_string(run.purchases.size()) + "</td>";
    row += "<td>" + HtmlReport::Duration(run.waitingForMoney) + " (" +
           Fixed(played > 0 ? 100.0 * run.waitingForMoney / played : 0.0, 0) + "%)</td>";
    row += "<td>" + std::to_string(run.served) + "</td>";
    row += "<td>" + Fixed(100.0 * run.idleShare(), 0) + "%</td></tr>";
    return row;
}

std::string LevelSection(const LevelRun& run, double now) {
    const double span = EndOf(run, now) - run.enteredAt;
    std::vector<Marker> markers;
    for (const auto& p : run.purchases) {
        // Both charts get this one list, so their marks match.
        markers.push_back({p.time - run.enteredAt, p.what + " " + Short(p.price)});
    }
    std::string html = "<section><h2>Level " + std::to_string(run.level) + "</h2>";
    html += "<p>" + std::string(run.complete() ? "Completed in " : "Played for ") +
            HtmlReport::Duration(span) + "; started with " + Escape(Short(run.startMoney)) +
            ", earned " + Escape(Short(run.earned)) + "; " + std::to_string(run.served) +
            " customers served; waited " + HtmlReport::Duration(run.waitingForMoney) +
            " for money; workers idle " + Fixed(100.0 * run.idleShare(), 0) + "% of the time.</p>";
    // One sample makes no line, so the section is closed early, without charts or the purchase
    // table.
    if (run.samples.size() < 2) return html + "</section>";
    html += "<h3>Money</h3>" + LineChart(MoneyOverTime(run), "#d08a1e", "money", span, markers);
    html += "<h3>Income per minute</h3>" +
            LineChart(IncomePerMinute(run), "#2f7d5b", "income per minute", span, markers);
    html += "<h3>Purchases</h3>" + Timeline(run, span);
    html += "<details><summary>Every purchase (" + std::to_string(run.purchases.size()) +
            ")</summary><table><tr><th>time</th><th>what</th><th>price</th></tr>";
    for (const auto& p : run.purchases) {
        html += "<tr><td>" + HtmlReport::Duration(p.time - run.enteredAt) + "</td><td>" +
                Escape(p.what) + "</td><td>" + Escape(Short(p.price)) + "</td></tr>";
    }
    return html + "</table></details></section>";
}

}  // namespace

std::string HtmlReport::Duration(double seconds) {
    // llround has no defined result for NaN or infinity, so these, like negative times, are shown
    // as 0:00.
    if (!std::isfinite(seconds) || seconds < 0.0) seconds = 0.0;
    // Rounding to whole seconds before splitting makes 59.6 come out as "1:00" and not "0:60".
    const long long s = static_cast<long long>(std::llround(seconds));
    char buf[48];
    if (s >= 3600) {
        std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", s / 3600, (s / 60) % 60, s % 60);
    } else {
        std::snprintf(buf, sizeof buf, "%lld:%02lld", s / 60, s % 60);
    }
    return buf;
}

std::string HtmlReport::Render(const RunRecorder& run) const {
    // The classes buy, dot and name in the style sheet are the ones LineChart and Timeline write,
    // so renaming one means changing both places.
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>" + Escape(title) +
        "</title><style>"
        "body{font-family:sans-serif;margin:24px;color:#333;background:#fff;max-width:920px}"
        "table{border-collapse:collapse;margin:8px 0}td,th{border:1px solid #ddd;padding:4px 8px;"
        "text-align:right}th{background:#f4f1ea}svg{display:block;margin:4px 0 12px}"
        "svg text{font-size:11px;fill:#555}svg text.name{font-size:12px;fill:#333}"
        ".buy{stroke:#7a5cc4;stroke-opacity:.35}.dot{fill:#7a5cc4}"
        "section{border-top:2px solid #eee;margin-top:18px}"
        "</style></head><body>\n<h1>" +
        Escape(title) + "</h1>\n<p>" + Escape(settings) + "; " + Duration(run.time()) +
        " of game time.</p>\n";
    html +=
        "<table><tr><th>level</th><th>time to complete</th><th>earned</th><th>purchases</th>"
        "<th>waiting for money</th><th>customers served</th><th>workers idle</th></tr>";
    for (const LevelRun& level : run.levels()) html += SummaryRow(level, run.time());
    html += "</table>\n";
    for (const LevelRun& level : run.levels()) html += LevelSection(level, run.time()) + "\n";
    return html + "</body></html>\n";
}

// The file is opened before the page is rendered, so a path that cannot be opened fails early. An
// existing file at the path is emptied first.
std::string HtmlReport::Write(const std::string& path, const RunRecorder& run) const {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return "cannot write the report to " + path;
    file << Render(run);
    // Buffered output may reach the disk only on closing, so a full disk can show up here; the
    // stream is therefore tested again afterwards.
    file.close();
    if (!file) return "cannot write the report to " + path;
    return "";
}
