#include "app/window/AboutDlg.h"

#include "ui_AboutDlg.h"

#include <QPixmap>

AboutDlg::AboutDlg(QWidget* parent, const QStringList& extraLines)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::AboutDlg>())
{
    m_ui->setupUi(this);
    setWindowTitle(QStringLiteral("About ") + kProductName);
    m_ui->eb_text->setText(MainText(extraLines));
    m_ui->eb_address->setText(QStringLiteral("Website: <a href=\"%1\">%1</a>").arg(kWebAddress));
    m_ui->eb_address->setTextFormat(Qt::RichText);
    m_ui->eb_address->setOpenExternalLinks(true);
    m_ui->eb_image->setPixmap(QPixmap(":/icon-logo64"));
}

AboutDlg::~AboutDlg() = default;

QString AboutDlg::MainText(const QStringList& extraLines)
{
    QString text = QStringLiteral("Morvidel (QORV)");
    text += QStringLiteral("\n\nProduct Version: ") + kProductVersion;
    text += QStringLiteral("\n\nFile Name: ") + kFileName;
    text += QStringLiteral("\n\nFile Description: ") + kProductName;
    text += QStringLiteral("\n\nFile Version: ") + kFileVersion;
    text += QStringLiteral("\n\n") + kOwnershipNotice;
    for (const QString& line : extraLines) {
        if (!line.isEmpty())
            text += QStringLiteral("\n\n") + line;
    }
    return text;
}

void AboutDlg::on_pb_close_clicked()
{
    accept();
}
