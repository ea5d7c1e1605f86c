#pragma once

#include <QDialog>

namespace Ui {
class DlgAbout;
}

// The program's version under a header picture with the logo in its bottom-right corner.
// The dialog has a fixed size; the caller sets its title.
class DlgAbout : public QDialog
{
    Q_OBJECT

public:
    explicit DlgAbout(const QString& version, QWidget* parent = nullptr);
    ~DlgAbout() override;

private:
    Ui::DlgAbout* ui;
};
