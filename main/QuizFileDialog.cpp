#include "QuizFileDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

QuizFileDialog::QuizFileDialog(QWidget* parent, const QString& caption, const QString& filter,
                                 const QString& defaultSuffix)
    : QFileDialog(parent, caption, QString(), filter) {
    setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFile);
    setDefaultSuffix(defaultSuffix);
    connect(this, &QFileDialog::fileSelected, this, [this](const QString& file) { chosen_ = file; });
}

void QuizFileDialog::accept() {
    // Qt adds the default extension to a name without one, both when it
    // accepts and when it picks the matching entry of the list as the name
    // is typed; it even does so for a folder's name. The name as typed wins
    // when it names an existing file or folder; any other name goes Qt's way.
    auto* nameBox = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QString typed = nameBox ? nameBox->text() : QString();
    if (!typed.isEmpty() && !typed.contains(QLatin1Char('"'))) {
        const QFileInfo asTyped(directory().absoluteFilePath(typed));
        if (asTyped.isDir()) {
            setDirectory(asTyped.absoluteFilePath());
            nameBox->clear();
            return;
        }
        if (asTyped.exists()) {
            const QString file = asTyped.absoluteFilePath();
            emit filesSelected({file});
            emit fileSelected(file);
            QDialog::accept();
            return;
        }
    }
    QFileDialog::accept();
}
