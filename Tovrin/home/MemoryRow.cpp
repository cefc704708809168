/*
 * Builds one memory row and derives its texts from a PetMemory. The constructor lays out an empty
 * portrait slot, three empty labels and a tag, then fills the labels through setMemory(), which
 * later updates also use. The portrait enters the slot only through ensurePortrait(), and
 * setMemory() remakes it when the breed id changes. The static helpers fall back to the first
 * breed row for an unknown breed id.
 */
#include "home/MemoryRow.h"

#include "home/CapsuleTag.h"
#include "home/CardBackground.h"
#include "home/ElidedLabel.h"
#include "home/HomeFont.h"
#include "home/HomeText.h"
#include "home/PetPortrait.h"
#include "home/RoundedFill.h"
#include "model/Breed.h"
#include "model/DateText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

MemoryRow::MemoryRow(const PetMemory& memory, const QLocale& locale, const QTimeZone& zone,
                     QWidget* parent)
    : QWidget(parent), memory_(memory), locale_(locale), zone_(zone) {
    // The id without braces gives each row a distinct object name.
    setObjectName(QStringLiteral("memory-") + memory.id.toString(QUuid::WithoutBraces));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new CardBackground(HomePalette::Color::cardFill);
    outer->addWidget(card);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(18, 18, 18, 18);
    row->setSpacing(18);

    // The slot has a fixed size with or without a portrait, so a row keeps its height when its
    // portrait arrives.
    portraitSlot_ = new RoundedFill(HomeFill(HomePalette::Color::mutedFill, 0.35), 16);
    portraitSlot_->setObjectName(QStringLiteral("portraitSlot"));
    portraitSlot_->setFixedSize(portraitSize);
    auto* slotLayout = new QVBoxLayout(portraitSlot_);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    row->addWidget(portraitSlot_);

    auto* caption = new QVBoxLayout();
    caption->setSpacing(8);
    name_ = HomeText::elided(QString(), HomeFont::rounded(22, QFont::Bold));
    name_->setObjectName(QStringLiteral("memoryName"));
    breed_ = HomeText::label(QString(), HomeFont::system(13), QPalette::PlaceholderText);
    breed_->setObjectName(QStringLiteral("memoryBreed"));
    line_ = HomeText::label(QString(), HomeFont::style(HomeFont::Style::caption),
                            QPalette::PlaceholderText);
    line_->setObjectName(QStringLiteral("memoryLine"));
    caption->addWidget(name_);
    caption->addWidget(breed_);
    caption->addWidget(line_);
    row->addLayout(caption);
    row->setAlignment(caption, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(capsuleTag(tr("IN YOUR MEMORIES"), HomeFill(HomePalette::Color::softFill, 0.6)));
    setMemory(memory);
}

void MemoryRow::setMemory(const PetMemory& memory) {
    // Compared before memory_ is overwritten; only a breed change affects the portrait.
    const bool breedChanged = memory.breedID != memory_.breedID;
    memory_ = memory;
    name_->setText(memory.name);
    breed_->setText(breedName(memory));
    line_->setText(line(memory, locale_, zone_));
    // A row with no portrait yet waits for ensurePortrait(); one that has a portrait gets one of
    // the new breed at once.
    if (breedChanged && portrait_) {
        portrait_->deleteLater();
        portrait_ = nullptr;
        ensurePortrait();
    }
}

void MemoryRow::ensurePortrait() {
    // Once a portrait exists, further calls do nothing.
    if (portrait_) {
        return;
    }
    // Full-grown, awake and idle, as the desktop draws the breed; clicks pass.
    PetPortrait::Values values;
    values.breed = portraitBreed(memory_);
    portrait_ = new PetPortrait(values, portraitSize);
    portraitSlot_->layout()->addWidget(portrait_);
    portrait_->show();
}

const Breed& MemoryRow::portraitBreed(const PetMemory& memory) {
    const Breed* breed = Breed::find(memory.breedID);
    // Relies on Breed::all() not being empty for an unknown id.
    return breed ? *breed : Breed::all().first();
}

QString MemoryRow::breedName(const PetMemory& memory) {
    const Breed* breed = Breed::find(memory.breedID);
    return breed ? breed->name : tr("Companion");
}

qint64 MemoryRow::wholeDays(const PetMemory& memory) {
    // A saved document may hold any age: keep it within the life the row's
    // breed can have, so it always becomes a whole number.
    const double lifespan = portraitBreed(memory).lifespanDays();
    const double age = memory.ageDays;
    // std::clamp returns NaN unchanged, so NaN is mapped to 0 first; otherwise an age of 12.7
    // gives 12, and -4 gives 0.
    if (std::isnan(age)) {
        return 0;
    }
    return qint64(std::floor(std::clamp(age, 0.0, lifespan)));
}

QString MemoryRow::line(const PetMemory& memory, const QLocale& locale, const QTimeZone& zone) {
    const QString date =
        DateText::abbreviated(memory.returnedAt.toDateTime().toTimeZone(zone).date(), locale);
    const QString days = QString::number(wholeDays(memory));
    // An unset completedLife counts as false and gets the "Returned at day" wording.
    if (memory.completedLife.value_or(false)) {
        return tr("Loved for") + QStringLiteral(" ") + days + tr(" days") + QStringLiteral(" · ") +
               date;
    }
    return tr("Returned at day") + QStringLiteral(" ") + days + QStringLiteral(" · ") + date;
}
