#pragma once

#include <QJSEngine>
#include <QJSValue>
#include <QSet>
#include <QString>

// The script engine behind the expression callbacks (SimExprEvalToInt, SimExprEvalToFloat): one
// per calling thread, made on the thread's first call and kept until the thread ends, instead of
// a new engine for every call. Each expression still starts from a clean engine: it runs inside
// a function of its own (its declarations end with the call), and the globals it assigns are
// removed afterwards, so no state survives from one call to the next.
//
// Threads: each thread has its own object and is the only one that uses it.
class ExpressionEngine
{
public:
    // The calling thread's engine.
    static ExpressionEngine& ForThisThread();

    // The value of the expression text (Latin-1; null reads as empty); a text that does not
    // parse or that throws gives the engine's error value.
    QJSValue Evaluate(const char* expression);

    ExpressionEngine(const ExpressionEngine&) = delete;
    ExpressionEngine& operator=(const ExpressionEngine&) = delete;

private:
    ExpressionEngine();
    void ForgetNewGlobals();

    QJSEngine m_engine;
    QJSValue m_run; // function (text) { return eval(text); }
    QSet<QString> m_globals; // the global object's own names when the engine was made
};
