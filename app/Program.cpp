#include "app/Program.h"

#include "app/MainWindow.h"

#include "texts/Localizer.h"

QStringList ArgumentsAsGiven(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

TProgram::TProgram(int& argc, char** argv)
    : m_arguments(ArgumentsAsGiven(argc, argv)), m_application(argc, argv)
{
    TTwinwatchApplication::setApplicationName(QStringLiteral("twinwatch"));
    Localizer().Initialise();
    m_window = std::make_unique<TfrmAnalyse>(m_arguments);
}

TProgram::~TProgram() = default;

int TProgram::Run()
{
    m_window->show();
    return TTwinwatchApplication::exec();
}
