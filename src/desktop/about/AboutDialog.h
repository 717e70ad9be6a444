#pragma once
// The About dialog: program icon, name, version, the two links and the
// playing instructions. Built afresh for every showing.

#include <QDialog>
#include <QRect>
#include <memory>
#include <string>

namespace Ui {
class AboutDialog;
}

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* owner = nullptr);
    ~AboutDialog() override;

    // Puts the version in place of the placeholder in the version line.
    void ShowVersion(const std::string& version);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FitLabels();

    std::unique_ptr<Ui::AboutDialog> ui_;
    QRect nameBox_;  // the name label as the window description places it
};

// The version the About dialog shows in place of its placeholder: the
// project version set in the top CMakeLists.txt.
inline constexpr const char* AboutVersionText = VELTRIX_VERSION;

// The About menu command: a new dialog owned by `owner`, kept in
// `dialog` while it runs modally, destroyed afterwards and the pointer
// cleared.
void RunAboutCommand(QWidget* owner, AboutDialog*& dialog);
