#include "app/bridge/ExpressionEngine.h"

#include <QJSValueIterator>
#include <memory>

namespace {

QSet<QString> OwnNames(const QJSValue& object)
{
    QSet<QString> names;
    QJSValueIterator it(object);
    while (it.hasNext()) {
        it.next();
        names.insert(it.name());
    }
    return names;
}

} // namespace

ExpressionEngine& ExpressionEngine::ForThisThread()
{
    // Deleted when its thread ends, on that thread.
    thread_local std::unique_ptr<ExpressionEngine> engine(new ExpressionEngine);
    return *engine;
}

ExpressionEngine::ExpressionEngine()
    : m_run(m_engine.evaluate("(function (text) { return eval(text); })"))
    , m_globals(OwnNames(m_engine.globalObject()))
{
}

QJSValue ExpressionEngine::Evaluate(const char* expression)
{
    const QJSValue result
        = m_run.call({ QJSValue(QString::fromLatin1(expression ? expression : "")) });
    ForgetNewGlobals();
    return result;
}

void ExpressionEngine::ForgetNewGlobals()
{
    QJSValue global = m_engine.globalObject();
    for (const QString& name : OwnNames(global))
        if (!m_globals.contains(name))
            global.deleteProperty(name);
}
