// White text over the room picture: the greeting and the welcome text stay
// readable by day and by night, in both rooms, at the default and the
// smallest window size.
#include "HomeFixture.h"

#include "home/PuppyRoom.h"

#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace {

const Instant adopted = utcInstant("2027-01-01T10:00:00");

double linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(QRgb rgb) {
    return 0.2126 * linear(qRed(rgb)) + 0.7152 * linear(qGreen(rgb)) + 0.0722 * linear(qBlue(rgb));
}

struct Line {
    QString label;
    QRect box; // in the view's coordinates
    double contrast;
};

// The ink of a label alone, without its shadow: its glyphs' coverage.
QImage glyphs(QLabel* label) {
    QImage ink(label->size(), QImage::Format_ARGB32_Premultiplied);
    ink.fill(Qt::transparent);
    label->render(&ink, QPoint(), QRegion(), QWidget::RenderFlags());
    return ink;
}

// For each line of the label: the box of its ink, and the contrast of white
// against the 90th percentile of the luminance of the page under the box
// where no glyph covers it (the shadow counts, as drawn).
QList<Line> lines(QLabel* label, const QImage& page, const QWidget* view) {
    const QImage ink = glyphs(label);
    const QPoint at = label->mapTo(view, QPoint(0, 0));
    QList<Line> found;
    int y = 0;
    while (y < ink.height()) {
        const auto rowHasInk = [&](int row) {
            for (int x = 0; x < ink.width(); ++x) {
                if (qAlpha(ink.pixel(x, row)) > 0) {
                    return true;
                }
            }
            return false;
        };
        if (!rowHasInk(y)) {
            ++y;
            continue;
        }
        int bottom = y;
        while (bottom + 1 < ink.height() && rowHasInk(bottom + 1)) {
            ++bottom;
        }
        int left = ink.width();
        int right = -1;
        for (int row = y; row <= bottom; ++row) {
            for (int x = 0; x < ink.width(); ++x) {
                if (qAlpha(ink.pixel(x, row)) > 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        std::vector<double> background;
        for (int row = y; row <= bottom; ++row) {
            for (int x = left; x <= right; ++x) {
                if (qAlpha(ink.pixel(x, row)) == 0) {
                    background.push_back(luminance(page.pixel(at + QPoint(x, row))));
                }
            }
        }
        if (!background.empty()) {
            const auto p90 = background.begin() + std::ptrdiff_t(background.size() * 9 / 10);
            std::nth_element(background.begin(), p90, background.end());
            found << Line{label->objectName(),
                          QRect(at + QPoint(left, y), at + QPoint(right, bottom)),
                          1.05 / (*p90 + 0.05)};
        }
        y = bottom + 1;
    }
    return found;
}

TEST(TextOverTheRoomTest, WhiteTextStaysReadableOverEveryRoom) {
    struct Case {
        const char* name;
        const char* breed; // none: the welcome text in the puppy's room
        bool night;
    };
    const Case cases[] = {
        {"puppy's room, greeting, day", "golden", false},
        {"puppy's room, greeting, night", "golden", true},
        {"puppy's room, welcome, day", nullptr, false},
        {"puppy's room, welcome, night", nullptr, true},
        {"kitten's room, greeting, day", "tabby", false},
        {"kitten's room, greeting, night", "tabby", true},
    };
    PaletteSwitch appearance;
    for (const Case& c : cases) {
        for (const QSize size : {QSize(1180, 850), HomeView::minimumWindowSize}) {
            appearance.set(c.night);
            HomeFixture f(c.breed ? householdWithPet(adopted, c.breed) : Household());
            f.view->resize(size);
            f.view->show();
            f.settle();
            ASSERT_EQ(f.view->roomView()->isDark(), c.night);
            const QImage page = f.view->grab().toImage().convertToFormat(QImage::Format_RGB32);
            QWidget* text = f.find(c.breed ? "greetingText" : "welcomeCard");
            ASSERT_NE(text, nullptr);
            double lowest = 100;
            for (QLabel* label : text->findChildren<QLabel*>()) {
                if (!label->isVisible()) {
                    continue;
                }
                for (const Line& line : lines(label, page, f.view.get())) {
                    lowest = std::min(lowest, line.contrast);
                    EXPECT_GE(line.contrast, 4.5)
                        << c.name << " at " << size.width() << "x" << size.height() << ": "
                        << line.label.toStdString() << " line at y " << line.box.y();
                }
            }
            EXPECT_LT(lowest, 100) << c.name << ": no line measured";
            std::cout << "[contrast] " << c.name << ", " << size.width() << "x" << size.height()
                      << ": lowest line " << lowest << ":1\n";
        }
    }
}

} // namespace
