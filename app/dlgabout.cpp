#include "dlgabout.h"
#include "ui_dlgabout.h"

#include <QPixmap>

DlgAbout::DlgAbout(const QString& version, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::DlgAbout)
{
    ui->setupUi(this);
    connect(ui->btnClose, &QPushButton::clicked, this, &QDialog::accept);
    setStyleSheet(QStringLiteral("DlgAbout{background-color:rgb(192,192,192)}"));
    // The prefix stays English in every language.
    ui->lblVersion->setText(QStringLiteral("%1%2").arg(QStringLiteral("Version: "), version));

    // The header fills its row's height; the logo, at half its size, sits in the header's
    // bottom-right corner (the header layout's margins keep it 10 and 5 pixels from the edges).
    const QPixmap header(QStringLiteral(":image/ovo_header.png"));
    if (!header.isNull())
        ui->lblHeader->setPixmap(
            header.scaledToHeight(ui->lblHeader->minimumHeight(), Qt::SmoothTransformation));

    const QPixmap logo(QStringLiteral(":image/ovo_logo.png"));
    if (!logo.isNull())
        ui->lblLogo->setPixmap(logo.scaled(
            logo.width() / 2, logo.height() / 2, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

DlgAbout::~DlgAbout()
{
    delete ui;
}
