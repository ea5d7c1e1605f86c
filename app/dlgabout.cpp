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

    const QPixmap header(QStringLiteral(":image/ovo_header.png"));
    if (!header.isNull())
        ui->lblHeader->setPixmap(
            header.scaledToHeight(ui->lblHeader->height(), Qt::SmoothTransformation));

    // The logo at half its size, 10 pixels from the header's right edge and 5 from its bottom.
    const QPixmap logo(QStringLiteral(":image/ovo_logo.png"));
    QPixmap shownLogo;
    if (!logo.isNull())
        shownLogo = logo.scaled(
            logo.width() / 2, logo.height() / 2, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    ui->lblLogo->resize(shownLogo.size());
    ui->lblLogo->setPixmap(shownLogo);
    ui->lblLogo->move(ui->lblHeader->width() - ui->lblLogo->width() - 10,
        ui->lblHeader->height() - ui->lblLogo->height() - 5);
}

DlgAbout::~DlgAbout()
{
    delete ui;
}
