#include "app/SwitchTable.h"

#include <gtest/gtest.h>

namespace {

using Action = SwitchTable::Action;

struct Expected {
    enum Kind { command, desktop, usage } kind;
    Action action = Action::selfTest;
    QString path{};
    QString kind_{};
};

SwitchTable::Result dispatch(std::initializer_list<const char*> tail) {
    QStringList arguments{QStringLiteral("/opt/fennow/bin/fennow")};
    for (const char* argument : tail) {
        arguments << QString::fromUtf8(argument);
    }
    return SwitchTable::dispatch(arguments);
}

} // namespace

TEST(SwitchTable, RowsInTheirOrder) {
    const auto& rows = SwitchTable::rows();
    ASSERT_EQ(rows.size(), 31u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].order, int(i) + 1);
        // Rows 3 and 18 to 31 write files; the others are checks.
        const bool exporter = rows[i].order == 3 || rows[i].order >= 18;
        EXPECT_EQ(SwitchTable::isExporter(rows[i]), exporter) << rows[i].name.toStdString();
    }
}

TEST(SwitchTable, PicksTheFirstRowWithItsArguments) {
    struct Case {
        std::initializer_list<const char*> arguments;
        Expected expected;
    };
    const Case cases[] = {
        // The first row in table order wins, wherever the switches stand.
        {{"--self-test", "--kitten-tail-test"}, {Expected::command, Action::kittenTailCheck}},
        {{"--kitten-yarn-test", "--cookie-petting-test"},
         {Expected::command, Action::pettingCheck}},
        {{"--export-golden-food", "x.gif", "--self-test"}, {Expected::command, Action::selfTest}},
        {{"--cookie-scratch-test"}, {Expected::command, Action::transitionsCheck}},
        {{"--cookie-transitions-test"}, {Expected::command, Action::transitionsCheck}},
        // "last" takes the last argument, "third" the one at index 2.
        {{"--export-golden-excited", "a.gif", "b.gif"},
         {Expected::command, Action::exportExcited, "b.gif"}},
        {{"--export-golden-food", "a.gif", "b.gif"},
         {Expected::command, Action::exportFood, "b.gif"}},
        {{"--export-golden-reference", "a.gif", "b.gif"},
         {Expected::command, Action::exportReference, "a.gif"}},
        {{"--export-golden-rest120", "a.gif", "b.gif"},
         {Expected::command, Action::exportRest, "a.gif"}},
        {{"x", "out/walk.gif", "--export-golden-walk"},
         {Expected::command, Action::exportWalk, "out/walk.gif"}},
        {{"--cookie-transitions-review", "sheet.png"},
         {Expected::command, Action::transitionsReview, "sheet.png"}},
        {{"--bake-walk-flow", "flows"}, {Expected::command, Action::bakeWalkFlow, "flows"}},
        // The care demo: any kind, the empty one included; the path at index 3.
        {{"--export-care-demo", "water", "d.gif"},
         {Expected::command, Action::exportCareDemo, "d.gif", "water"}},
        {{"--export-care-demo", "Water", "d.gif"},
         {Expected::command, Action::exportCareDemo, "d.gif", "Water"}},
        {{"--export-care-demo", "", "d.gif"},
         {Expected::command, Action::exportCareDemo, "d.gif", ""}},
        // A switch too short for its row is passed over; matching goes on.
        {{"--export-golden-food", "--kitten-tail-test"},
         {Expected::command, Action::kittenTailCheck}},
        // No switch, a misspelt one or one joined to a value: the desktop app.
        {{}, {Expected::desktop}},
        {{"--Self-test"}, {Expected::desktop}},
        {{"--self-test=1"}, {Expected::desktop}},
        {{"-psn_0_1234"}, {Expected::desktop}},
        // Mended: an exporter switch left over, or a path that is a switch or
        // empty, is a usage error rather than a surprise app or a file
        // named after a switch.
        {{"--export-golden-food"}, {Expected::usage}},
        {{"--export-golden-rest120"}, {Expected::usage}},
        {{"--cookie-transitions-review"}, {Expected::usage}},
        {{"--export-care-demo", "water"}, {Expected::usage}},
        {{"out.gif", "--export-golden-walk"}, {Expected::usage}},
        {{"--export-golden-walk", "", "x"}, {Expected::usage}},
        {{"--export-golden-walk", "x.gif", "--export-golden-food"}, {Expected::usage}},
        {{"--export-care-demo", "water", "-o"}, {Expected::usage}},
    };
    for (const Case& c : cases) {
        const SwitchTable::Result result = dispatch(c.arguments);
        QStringList shown;
        for (const char* a : c.arguments) {
            shown << QString::fromUtf8(a);
        }
        SCOPED_TRACE(shown.join(' ').toStdString());
        switch (c.expected.kind) {
        case Expected::command: {
            const auto* command = std::get_if<SwitchTable::Command>(&result);
            ASSERT_NE(command, nullptr);
            EXPECT_EQ(command->action, c.expected.action);
            EXPECT_EQ(command->path, c.expected.path);
            EXPECT_EQ(command->kind, c.expected.kind_);
            // Where the path stands, for checking the bytes it came from.
            if (command->path.isEmpty()) {
                EXPECT_EQ(command->pathIndex, -1);
            } else {
                ASSERT_GE(command->pathIndex, 1);
                EXPECT_EQ(shown.value(command->pathIndex - 1), command->path);
            }
            break;
        }
        case Expected::desktop:
            EXPECT_TRUE(std::holds_alternative<SwitchTable::Desktop>(result));
            break;
        case Expected::usage: {
            const auto* error = std::get_if<SwitchTable::UsageError>(&result);
            ASSERT_NE(error, nullptr);
            EXPECT_TRUE(error->message.contains("usage: fennow "));
            break;
        }
        }
    }
}
