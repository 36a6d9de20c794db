/*
 * Turns the command line into either a window setup or an exit: help text with exit code 0, or a
 * usage message with exit code 2 that names the problem. The service is the built-in endpoint
 * unless a valid --service value replaces it. At most one positional list path is taken, and it is
 * kept as UTF-8.
 */
#include "batch_window/qt/batch_arguments.h"

#include <QCommandLineParser>

#include "query/query_exchange.h"

namespace vq::batch {

std::variant<BatchWindowSetup, ArgumentsExit> ReadBatchArguments(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Asks the query service about every plate of a list, in a window."));
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption service(QStringLiteral("service"),
                                   QStringLiteral("ask this query service instead of the "
                                                  "built-in one"),
                                   QStringLiteral("HOST[:PORT]"));
  parser.addOption(service);
  parser.addPositionalArgument(QStringLiteral("LIST"),
                               QStringLiteral("the list of plates to open at start"),
                               QStringLiteral("[LIST]"));
  // Every usage error has this form: the program's name, the problem, and a pointer to --help,
  // with exit code 2.
  const auto usage = [](const QString& problem) {
    return ArgumentsExit{2, "violation-query-batch: " + problem.toStdString() +
                                "\nRun with --help for more information.\n"};
  };
  // A parse error, such as an unknown option, returns here before --help is looked at, so a bad
  // option wins over a request for help.
  if (!parser.parse(arguments)) return usage(parser.errorText());
  if (parser.isSet(help)) return ArgumentsExit{0, parser.helpText().toStdString()};

  BatchWindowSetup setup;
  setup.service.endpoint = QueryEndpoint();
  if (parser.isSet(service)) {
    const auto endpoint = QueryEndpointFor(parser.value(service).toStdString());
    if (!endpoint) return usage(QStringLiteral("--service: not a host name or address and port"));
    setup.service.endpoint = *endpoint;
  }
  const QStringList lists = parser.positionalArguments();
  // Two or more lists are an error; with none, list_path stays empty and no list is opened at
  // start.
  if (lists.size() > 1) return usage(QStringLiteral("one list at a time"));
  if (!lists.isEmpty()) setup.list_path = lists.first().toUtf8().toStdString();
  return setup;
}

}  // namespace vq::batch
