// Fennow's entry point. The desktop shell is still being built; for now this
// only confirms that the toolkit starts.
#include <QApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Fennow"));
    QTextStream(stdout) << "Fennow: the desktop companion is not assembled yet.\n";
    return 0;
}
