/*
 * Maps command-line switches to commands through a fixed table. Each row gives a switch name, its
 * order number, a rule for where its output path lies and what usage text to print. dispatch walks
 * the rows in table order and returns the first row whose switch is present and whose arguments
 * suffice, with its path checked. If no row qualifies, it returns a usage error for the first row
 * that lacked arguments. If no switch matched at all, it returns Desktop.
 */
#include "app/SwitchTable.h"

#include <optional>

namespace {

using Action = SwitchTable::Action;
using Rule = SwitchTable::Rule;

// Why `path` cannot be the row's output path, or nothing: an empty path
// names no file, and one that begins with "-" is most likely a switch.
std::optional<QString> badPath(const SwitchTable::Row& row, const QString& path) {
    // An empty path is rejected before any file is named.
    if (path.isEmpty()) {
        return QStringLiteral("fennow: %1 was given an empty path").arg(row.name);
    }
    // For example, the single argument list "fennow --cookie-transitions-review" has n = 2, so the
    // last argument is the switch itself. It begins with "-" and fails here.
    if (path.startsWith(QLatin1Char('-'))) {
        return QStringLiteral("fennow: %1 needs an output path that does not begin with \"-\"")
            .arg(row.name);
    }
    return std::nullopt;
}

} // namespace

const std::vector<SwitchTable::Row>& SwitchTable::rows() {
    // Table order decides which switch wins when several are given, because dispatch returns at
    // the first row that qualifies.
    static const std::vector<Row> table = {
        {1, QStringLiteral("--cookie-petting-test"), Rule::none, Action::pettingCheck, {}},
        {2, QStringLiteral("--cookie-ball-water-test"), Rule::none, Action::ballWaterCheck, {}},
        {3, QStringLiteral("--cookie-transitions-review"), Rule::lastAnyCount,
         Action::transitionsReview, QStringLiteral("<sheet.png>")},
        {4, QStringLiteral("--cookie-transitions-test"), Rule::none, Action::transitionsCheck, {}},
        {5, QStringLiteral("--cookie-scratch-test"), Rule::none, Action::transitionsCheck, {}},
        {6, QStringLiteral("--companion-size-test"), Rule::none, Action::companionSizeCheck, {}},
        {7, QStringLiteral("--kitten-tail-test"), Rule::none, Action::kittenTailCheck, {}},
        {8, QStringLiteral("--kitten-sleep-test"), Rule::none, Action::kittenSleepCheck, {}},
        {9, QStringLiteral("--kitten-yawn-test"), Rule::none, Action::kittenYawnCheck, {}},
        {10, QStringLiteral("--kitten-water-test"), Rule::none, Action::kittenWaterCheck, {}},
        {11, QStringLiteral("--kitten-treat-test"), Rule::none, Action::kittenTreatCheck, {}},
        {12,
         QStringLiteral("--kitten-self-play-test"),
         Rule::none,
         Action::kittenSelfPlayCheck,
         {}},
        {13, QStringLiteral("--kitten-yarn-test"), Rule::none, Action::kittenYarnCheck, {}},
        {14, QStringLiteral("--kitten-scratch-test"), Rule::none, Action::kittenScratchCheck, {}},
        {15, QStringLiteral("--kitten-position-test"), Rule::none, Action::kittenPositionCheck, {}},
        {16, QStringLiteral("--sniff-walk-test"), Rule::none, Action::sniffWalkCheck, {}},
        {17, QStringLiteral("--self-test"), Rule::none, Action::selfTest, {}},
        {18, QStringLiteral("--export-golden-food"), Rule::last, Action::exportFood,
         QStringLiteral("<food.gif>")},
        {19, QStringLiteral("--export-golden-excited"), Rule::last, Action::exportExcited,
         QStringLiteral("<excited.gif>")},
        {20, QStringLiteral("--export-golden-petting"), Rule::last, Action::exportPetting,
         QStringLiteral("<petting.gif>")},
        {21, QStringLiteral("--export-golden-reference"), Rule::third, Action::exportReference,
         QStringLiteral("<loop.gif>")},
        {22, QStringLiteral("--export-golden-rest120"), Rule::third, Action::exportRest,
         QStringLiteral("<rest.gif>")},
        {23, QStringLiteral("--export-golden-scratch"), Rule::third, Action::exportScratch,
         QStringLiteral("<scratch.gif>")},
        {24, QStringLiteral("--export-golden-seated"), Rule::third, Action::exportSeated,
         QStringLiteral("<seated.gif>")},
        {25, QStringLiteral("--export-golden-greeting"), Rule::third, Action::exportGreeting,
         QStringLiteral("<greeting.gif>")},
        {26, QStringLiteral("--bake-walk-flow"), Rule::third, Action::bakeWalkFlow,
         QStringLiteral("<folder>")},
        {27, QStringLiteral("--export-golden-walk"), Rule::third, Action::exportWalk,
         QStringLiteral("<walk.gif>")},
        {28, QStringLiteral("--export-full-body"), Rule::third, Action::exportFullBody,
         QStringLiteral("<full-body.gif>")},
        {29, QStringLiteral("--export-golden-wake"), Rule::third, Action::exportWake,
         QStringLiteral("<wake.gif>")},
        {30, QStringLiteral("--export-golden-puppy"), Rule::third, Action::exportPuppy,
         QStringLiteral("<puppy.gif>")},
        {31, QStringLiteral("--export-care-demo"), Rule::care, Action::exportCareDemo,
         QStringLiteral("<water|meal> <demo.gif>")},
    };
    // The static table is built once, on the first call.
    return table;
}

bool SwitchTable::isExporter(const Row& row) {
    // Every row with a path rule counts as an exporter; only Rule::none rows do not.
    return row.rule != Rule::none;
}

QString SwitchTable::usageLine(const Row& row) {
    QString line = QStringLiteral("usage: fennow ") + row.name;
    // Rows without an argument text print only the switch name.
    if (!row.argument.isEmpty()) {
        line += QLatin1Char(' ') + row.argument;
    }
    return line;
}

SwitchTable::Result SwitchTable::dispatch(const QStringList& arguments) {
    const qsizetype n = arguments.size();
    const Row* leftOver = nullptr;
    for (const Row& row : rows()) {
        // contains matches the switch anywhere in the list, not only at a fixed position.
        if (!arguments.contains(row.name)) {
            continue;
        }
        Command command{row.action, row.order, row.name, {}, {}};
        switch (row.rule) {
        case Rule::none:
            // A switch without a path returns at once, with no path or kind filled in.
            return command;
        case Rule::lastAnyCount:
            // This rule puts the path last whatever the count, so a bare switch yields the switch
            // itself as its path, and badPath then rejects it.
            command.pathIndex = int(n - 1);
            break;
        case Rule::last:
            if (n < 3) {
                // Only the first short row is remembered. Scanning goes on, so a later switch with
                // enough arguments can still win.
                leftOver = leftOver ? leftOver : &row;
                continue;
            }
            command.pathIndex = int(n - 1);
            break;
        case Rule::third:
            if (n < 3) {
                leftOver = leftOver ? leftOver : &row;
                continue;
            }
            // The path is fixed at index 2. For example, "fennow --export-golden-seated out.gif"
            // gives n = 3 and a path of out.gif.
            command.pathIndex = 2;
            break;
        case Rule::care:
            if (n < 4) {
                leftOver = leftOver ? leftOver : &row;
                continue;
            }
            // The care demo reads its kind at index 2 and its path at index 3, so it needs at
            // least four arguments.
            command.kind = arguments.at(2);
            command.pathIndex = 3;
            break;
        }
        command.path = arguments.at(command.pathIndex);
        // A bad path ends dispatch with an error rather than falling through to later rows.
        if (const std::optional<QString> error = badPath(row, command.path)) {
            return UsageError{*error + QLatin1Char('\n') + usageLine(row)};
        }
        return command;
    }
    // This error is reached only when no row fully qualified.
    if (leftOver) {
        return UsageError{QStringLiteral("fennow: %1 needs more arguments\n%2")
                              .arg(leftOver->name, usageLine(*leftOver))};
    }
    // With no known switch present, the program runs as the desktop app.
    return Desktop{};
}
