#pragma once

#include <QAbstractMessageHandler>
#include <QSourceLocation>

// Keeps the type, description and source location of the last message handed to it. Used on the
// thread that owns the XML query it is attached to.
class MessageHandler : public QAbstractMessageHandler
{
    Q_OBJECT
public:
    explicit MessageHandler(QObject* parent = nullptr);

    QtMsgType Type() const { return m_type; }
    QString Description() const { return m_description; }
    QSourceLocation SourceLocation() const { return m_location; }

protected:
    void handleMessage(QtMsgType type, const QString& description, const QUrl& identifier,
        const QSourceLocation& sourceLocation) override;

private:
    QtMsgType m_type = QtDebugMsg;
    QString m_description;
    QSourceLocation m_location;
};
