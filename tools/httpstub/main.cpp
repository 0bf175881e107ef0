// Serves files over HTTP on 127.0.0.1 until interrupted (Ctrl-C), for trying
// the application's feeds and firmware store by hand:
//
//   quillon-httpstub [--port 8080] /kwd300/version=path/to/version [/kwd300/md5=...] ...
//
// Each argument maps a request path to a file read at start.
#include "HttpTestServer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>

#include <iostream>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    HttpStub::HttpTestServer server;
    quint16 port = 0;
    const QStringList arguments = application.arguments().mid(1);
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--port") && i + 1 < arguments.size()) {
            port = static_cast<quint16>(arguments[++i].toUInt());
            continue;
        }
        const int split = arguments[i].indexOf(QLatin1Char('='));
        QFile file(arguments[i].mid(split + 1));
        if (split <= 0 || !file.open(QIODevice::ReadOnly)) {
            std::cerr << "Cannot serve '" << arguments[i].toStdString() << "': expected PATH=FILE of a readable file\n";
            return 2;
        }
        server.setBody(arguments[i].left(split), file.readAll());
    }
    if (!server.listen(port)) {
        std::cerr << "Cannot listen on 127.0.0.1:" << port << '\n';
        return 1;
    }
    std::cout << server.url(QStringLiteral("/")).toString().toStdString() << std::endl;
    return application.exec();
}
