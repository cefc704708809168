/*
 * The full-body page adds a camera picker to the shared pause and replay controls. The chosen
 * angle, together with the page's playing and replay state, reaches the preview through
 * applyState.
 */
#include "studio/GoldenFullBodyStudio.h"

#include "home/HomeFont.h"
#include "home/HomeText.h"
#include "home/PawButton.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

const StudioPage::Texts& GoldenFullBodyStudio::texts() {
    static const Texts texts{
        QStringLiteral("FULL-BODY WAKE & STRETCH"),
        QStringLiteral("A proper puppy stretch."),
        QStringLiteral("A 3D movement prototype: straight front legs, chest down, hips up, then "
                       "back to standing."),
        QStringLiteral("Movement prototype for approval. Character and fur need further art "
                       "refinement. Drag to inspect other angles."),
    };
    return texts;
}

const QStringList& GoldenFullBodyStudio::angles() {
    static const QStringList list{QStringLiteral("Three-quarter"), QStringLiteral("Side"),
                                  QStringLiteral("Front")};
    return list;
}

GoldenFullBodyStudio::GoldenFullBodyStudio(QWidget* parent)
    : GoldenFullBodyStudio(new GoldenFullBodyPreview(), parent) {}

GoldenFullBodyStudio::GoldenFullBodyStudio(GoldenFullBodyPreview* preview, QWidget* parent)
    : StudioPage(texts(), preview, 460, parent, false), m_preview(preview) {
    addPausePlayButton();
    addReplayButton(QStringLiteral("Replay stretch"));

    // The picker with its title, 230 points wide together.
    auto* picker = new QWidget(this);
    picker->setFixedWidth(230);
    auto* row = new QHBoxLayout(picker);
    row->setContentsMargins(0, 0, 0, 0);
    const QString title = QStringLiteral("View");
    row->addWidget(HomeText::label(title, HomeFont::style(HomeFont::Style::body)));
    m_picker = new QComboBox(picker);
    m_picker->addItems(angles());
    // Selecting the default before connecting keeps both this and the selection from addItems from
    // calling changed() early.
    m_picker->setCurrentText(m_angle);
    m_picker->setAccessibleName(title);
    // Stretch 1 gives the combo box whatever width the label leaves within the 230 points.
    row->addWidget(m_picker, 1);
    connect(m_picker, &QComboBox::currentTextChanged, this, [this](const QString& angle) {
        // Each pick stores the angle and applies the whole state again.
        m_angle = angle;
        changed();
    });
    buttonRow()->addWidget(picker);
    // The first push of the state, made after every control is built.
    changed();
}

void GoldenFullBodyStudio::applyState() {
    m_preview->apply(playing(), m_angle, replay());
}
