#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace ormic::testing {

struct Finished {
    int Status = -1;
    QByteArray Out;
    QByteArray Err;
};

// Runs the built ormic-arena in `folder` and waits for it.
inline Finished RunArena(const QStringList &arguments, const QString &folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(ORMIC_ARENA), arguments);
    process.waitForFinished(-1);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

inline QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void WriteAll(const QString &path, const QByteArray &text)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
}

inline QString Example(const QString &name)
{
    return QStringLiteral(ORMIC_SOURCE_DIR "/examples/") + name;
}

// Every entry of the folder, hidden ones and folders too, so that a file or
// a staging folder left behind shows.
inline QStringList FilesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace ormic::testing
