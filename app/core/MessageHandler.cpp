/*
 * Stores each message over the one before it, so the getters describe just the latest.
 */
#include "app/core/MessageHandler.h"

MessageHandler::MessageHandler(QObject* parent)
    : QAbstractMessageHandler(parent)
{
}

void MessageHandler::handleMessage(
    QtMsgType type, const QString& description, const QUrl&, const QSourceLocation& sourceLocation)
{
    m_type = type;
    m_description = description;
    m_location = sourceLocation;
}
