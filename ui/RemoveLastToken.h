#pragma once

#include <QStringList>

// Backspace of the sentence editor: removes the last "<...>" token and whatever follows it,
// then trims back to the end of the token before it. Lines emptied of tokens are deleted from
// the last one upwards; text without any token goes altogether.
QStringList RemoveLastToken(QStringList lines);
