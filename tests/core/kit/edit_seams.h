#pragma once
// The input box's seams in a test: the beeps counted, the error texts it
// raises collected instead of shown.
#include "core/kit/xEdit.h"

#include <QStringList>

struct EditSeams {
    int beeps = 0;
    QStringList errors;
    EditSeams() {
        TxEdit::SetBeep([this] { ++beeps; });
        TxEdit::SetErrorHandler([this](const QString& t) { errors << t; });
    }
    ~EditSeams() {
        TxEdit::SetBeep({});
        TxEdit::SetErrorHandler({});
    }
    EditSeams(const EditSeams&) = delete;
    EditSeams& operator=(const EditSeams&) = delete;
};
