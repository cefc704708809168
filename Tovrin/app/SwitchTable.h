#pragma once

#include <QString>
#include <QStringList>

#include <variant>
#include <vector>

// The program's command-line switches: which exist, in which order they are
// tried and which further arguments each takes. A pure function from the
// argument list (the program's path first) to what the run is: one check or
// exporter, the desktop application, or a usage error.
class SwitchTable {
public:
    enum class Action {
        pettingCheck,
        ballWaterCheck,
        transitionsReview,
        transitionsCheck,
        companionSizeCheck,
        kittenTailCheck,
        kittenSleepCheck,
        kittenYawnCheck,
        kittenWaterCheck,
        kittenTreatCheck,
        kittenSelfPlayCheck,
        kittenYarnCheck,
        kittenScratchCheck,
        kittenPositionCheck,
        sniffWalkCheck,
        selfTest,
        exportFood,
        exportExcited,
        exportPetting,
        exportReference,
        exportRest,
        exportScratch,
        exportSeated,
        exportGreeting,
        bakeWalkFlow,
        exportWalk,
        exportFullBody,
        exportWake,
        exportPuppy,
        exportCareDemo,
    };

    // How a row takes its further arguments.
    enum class Rule {
        none,         // runs whenever present
        lastAnyCount, // the path is the last argument, whatever the count
        last,         // at least 3 arguments; the path is the last one
        third,        // at least 3 arguments; the path is the one at index 2
        care,         // at least 4 arguments; the kind at index 2, the path at index 3
    };

    struct Row {
        int order;    // 1 to 31
        QString name; // the switch
        Rule rule;
        Action action;
        QString argument; // what the path names, for the usage line ("" for checks)
    };
    // The rows in the order they are tried.
    static const std::vector<Row>& rows();

    struct Command {
        Action action;
        int order = 0;
        QString name;
        QString path; // exporters
        QString kind; // the care demo's kind argument
        // Where the path stands in the argument list; -1 for the checks.
        int pathIndex = -1;
    };
    struct Desktop {};
    struct UsageError {
        QString message; // what went wrong and the usage line, on standard error
    };
    using Result = std::variant<Command, Desktop, UsageError>;

    // The first row whose switch is present (an argument equal to it) and
    // whose rule is met runs; a row whose rule needs more arguments than the
    // list holds is passed over. A path that is empty or begins with "-" is a
    // usage error (each with its own reason) rather than a file named after a
    // switch, and so is an exporter switch left over when no row runs.
    static Result dispatch(const QStringList& arguments);

    // Whether the row writes files.
    static bool isExporter(const Row& row);
    // "usage: fennow <switch> <argument>".
    static QString usageLine(const Row& row);
};
