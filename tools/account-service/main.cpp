// Stand-in for the vendor's account service: hands out the upload account of a customer,
// serves the link-definition file ablink.dat and records the usage reports and search-engine
// notifications it receives. A hoster can run it for their dealers; the end-to-end tests run it
// on loopback.
//
//   karvista-account-service --config FILE [--listen 127.0.0.1] [--port 0]
//
// Prints "PORT <n>" once it listens. The configuration file:
//
//   [Dienst]
//   ablink=ablink.dat          ; file served at GET /ablink.dat (relative to the config file)
//   berichte=berichte.log      ; POST /bericht bodies are appended here, one per line
//   pings=pings.log            ; GET /ping?sitemap=... addresses are appended here
//
//   [Kunde 12345-Autohaus]     ; one section per customer identifier ("kdnr")
//   URL=www.autohaus-muster.de
//   FTPServer=ftp.autohaus-muster.de
//   FTPUser=web1
//   FTPPW=...
//   ...                        ; every key becomes an element of the reply, in file order
//
//   [Statistik]                ; optional: the hoster's access statistics, so that the
//   pfad=/webalizer/           ; "Statistik" tab can be tried; the pages below this folder
//   benutzer=stat              ; ask for this login (HTTP basic); no benutzer: no login
//   passwort=...
//   protokoll=statistik.log    ; every statistics request: "GET <path> <user or ->"
//
// Endpoints: POST /konto (form field kdnr) answers
//   <?xml version="1.0" encoding="UTF-8"?><konto><Kdnr>..</Kdnr>...</konto>
// and an empty <konto/> for an unknown customer. With [Statistik]: GET <pfad> (and
// <pfad>index.html) the summary, <pfad>usage_<yyyymm>.html the months, <pfad>kaputt.html a
// page that is no statistics page, /kunden/ a page of the same host outside the statistics;
// the summary links to both and to the same pages on "localhost", another host name of this
// machine.

#include <httplib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Section = std::vector<std::pair<std::string, std::string>>;

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

std::map<std::string, Section> ReadConfig(const std::string& path, bool* ok) {
  std::map<std::string, Section> sections;
  std::ifstream in(path);
  *ok = bool(in);
  std::string line, current;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      current = Trim(line.substr(1, line.size() - 2));
      sections[current];
      continue;
    }
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    sections[current].emplace_back(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
  }
  return sections;
}

std::string Value(const Section& s, const std::string& key) {
  for (const auto& [k, v] : s) {
    if (k == key) return v;
  }
  return {};
}

std::string XmlEscape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

bool ValidElementName(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name) {
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
  }
  return std::isalpha(static_cast<unsigned char>(name[0]));
}

// Reports and pings may carry anything; one line each, control characters dropped.
std::string OneLine(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x20) out += c;
  }
  return out;
}

// A page in the style of a classic web-log analyser: a title, a table, the links a dealer
// follows, the program's name in the footer.
std::string StatisticsPage(const std::string& host, const std::string& folder,
                           const std::string& month, const std::string& outside_host) {
  std::ostringstream html;
  const std::string title =
      month.empty() ? "Usage Statistics for " + host : "Usage Statistics for " + host + " " + month;
  html << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" << XmlEscape(title)
       << "</title></head>\n<body style=\"background:#e8e8e8\">\n<h2>" << XmlEscape(title)
       << "</h2>\n<small>Summary Period: Last 12 Months</small><hr>\n";
  html << "<table border=\"1\" cellpadding=\"3\"><tr><th>Month</th><th>Hits</th>"
          "<th>Files</th><th>Pages</th><th>Visits</th></tr>\n";
  const char* const months[][2] = {
      {"202406", "Jun 2024"}, {"202405", "May 2024"}, {"202404", "Apr 2024"}};
  int hits = 4211;
  for (const auto& m : months) {
    html << "<tr><td><a id=\"m" << m[0] << "\" href=\"usage_" << m[0] << ".html\">" << m[1]
         << "</a></td><td>" << hits << "</td><td>" << hits * 3 / 4 << "</td><td>" << hits / 3
         << "</td><td>" << hits / 9 << "</td></tr>\n";
    hits -= 517;
  }
  html << "</table>\n<p><a id=\"kaputt\" href=\"kaputt.html\">Defekte Seite</a> "
       << "<a id=\"kunden\" href=\"/kunden/\">Kundenbereich</a> "
       << "<a id=\"fremd\" href=\"http://" << outside_host << folder
       << "usage_202404.html\">Anderer Rechner</a> "
       << "<a id=\"fenster\" target=\"_blank\" href=\"usage_202404.html\">Neues Fenster</a>"
       << "</p>\n<hr><small>Generated by The Webalizer Ver. 2.23</small>\n</body></html>\n";
  return html.str();
}

}  // namespace

int main(int argc, char** argv) {
  std::string config_path, listen = "127.0.0.1";
  int port = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--config" && i + 1 < argc) {
      config_path = argv[++i];
    } else if (arg == "--listen" && i + 1 < argc) {
      listen = argv[++i];
    } else if (arg == "--port" && i + 1 < argc) {
      port = std::atoi(argv[++i]);
    } else {
      std::cerr << "Aufruf: karvista-account-service --config DATEI [--listen ADRESSE] "
                   "[--port PORT]\n";
      return 2;
    }
  }
  if (config_path.empty()) {
    std::cerr << "Es fehlt die Konfigurationsdatei (--config).\n";
    return 2;
  }
  bool ok = false;
  const auto config = ReadConfig(config_path, &ok);
  if (!ok) {
    std::cerr << "Die Konfigurationsdatei " << config_path << " kann nicht gelesen werden.\n";
    return 1;
  }
  const std::filesystem::path base = std::filesystem::path(config_path).parent_path();
  auto resolve = [&](const std::string& name) -> std::string {
    if (name.empty()) return {};
    std::filesystem::path p(name);
    return (p.is_absolute() ? p : base / p).string();
  };
  const Section service = config.count("Dienst") ? config.at("Dienst") : Section{};
  const std::string ablink = resolve(Value(service, "ablink"));
  const std::string reports = resolve(Value(service, "berichte"));
  const std::string pings = resolve(Value(service, "pings"));
  std::mutex log_mutex;
  const bool with_statistics = config.count("Statistik") > 0;
  const Section statistics = with_statistics ? config.at("Statistik") : Section{};
  std::string stat_folder = Value(statistics, "pfad");
  if (stat_folder.empty()) stat_folder = "/webalizer/";
  if (stat_folder.front() != '/') stat_folder = "/" + stat_folder;
  if (stat_folder.back() != '/') stat_folder += "/";
  const std::string stat_user = Value(statistics, "benutzer");
  const std::string stat_password = Value(statistics, "passwort");
  const std::string stat_log = resolve(Value(statistics, "protokoll"));

  auto append = [&](const std::string& file, const std::string& line) {
    if (file.empty()) return;
    std::lock_guard<std::mutex> lock(log_mutex);
    std::ofstream out(file, std::ios::app);
    out << OneLine(line) << "\n";
  };

  httplib::Server server;
  server.Post("/konto", [&](const httplib::Request& req, httplib::Response& res) {
    const std::string kdnr = req.has_param("kdnr") ? req.get_param_value("kdnr") : "";
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const auto it = kdnr.empty() ? config.end() : config.find("Kunde " + kdnr);
    if (it == config.end()) {
      xml << "<konto/>\n";
    } else {
      xml << "<konto>\n  <Kdnr>" << XmlEscape(kdnr) << "</Kdnr>\n";
      for (const auto& [key, value] : it->second) {
        if (!ValidElementName(key) || key == "Kdnr") continue;
        xml << "  <" << key << ">" << XmlEscape(value) << "</" << key << ">\n";
      }
      xml << "</konto>\n";
    }
    res.set_content(xml.str(), "text/xml; charset=utf-8");
  });
  server.Get("/ablink.dat", [&](const httplib::Request&, httplib::Response& res) {
    std::ifstream in(ablink, std::ios::binary);
    if (ablink.empty() || !in) {
      res.status = 404;
      return;
    }
    std::ostringstream data;
    data << in.rdbuf();
    res.set_content(data.str(), "application/octet-stream");
  });
  server.Post("/bericht", [&](const httplib::Request& req, httplib::Response& res) {
    append(reports, req.body);
    res.set_content("OK", "text/plain");
  });
  server.Get("/ping", [&](const httplib::Request& req, httplib::Response& res) {
    append(pings, req.has_param("sitemap") ? req.get_param_value("sitemap") : "");
    res.set_content("OK", "text/plain");
  });

  if (with_statistics) {
    // The login the browser sent, "-" for none; false when a login is needed and not given.
    auto login = [&](const httplib::Request& req, std::string* user) {
      *user = "-";
      if (!req.has_header("Authorization")) return stat_user.empty();
      const std::string sent = req.get_header_value("Authorization");
      const auto expected = httplib::make_basic_authentication_header(stat_user, stat_password);
      if (!stat_user.empty() && sent == expected.second) {
        *user = stat_user;
        return true;
      }
      *user = "?";
      return stat_user.empty();
    };
    auto serve = [&](const httplib::Request& req, httplib::Response& res,
                     const std::function<void()>& page) {
      std::string user;
      const bool allowed = login(req, &user);
      append(stat_log, "GET " + req.path + " " + user);
      if (!allowed) {
        res.status = 401;
        res.set_header("WWW-Authenticate", "Basic realm=\"Statistik\"");
        res.set_content("<html><body><h1>401 Unauthorized</h1></body></html>", "text/html");
        return;
      }
      page();
    };
    auto host_of = [](const httplib::Request& req) {
      std::string host = req.get_header_value("Host");
      return host.empty() ? std::string("127.0.0.1") : host;
    };
    const std::string summary_pattern = stat_folder + "(index\\.html)?";
    server.Get(summary_pattern, [&](const httplib::Request& req, httplib::Response& res) {
      serve(req, res, [&] {
        const std::string host = host_of(req);
        const std::string outside =
            "localhost" + host.substr(std::min(host.find(':'), host.size()));
        res.set_content(StatisticsPage(host, stat_folder, "", outside), "text/html; charset=utf-8");
      });
    });
    server.Get(stat_folder + "usage_([0-9]{6})\\.html",
               [&](const httplib::Request& req, httplib::Response& res) {
                 serve(req, res, [&] {
                   const std::string host = host_of(req);
                   const std::string outside =
                       "localhost" + host.substr(std::min(host.find(':'), host.size()));
                   res.set_content(StatisticsPage(host, stat_folder, req.matches[1], outside),
                                   "text/html; charset=utf-8");
                 });
               });
    server.Get(stat_folder + "kaputt\\.html",
               [&](const httplib::Request& req, httplib::Response& res) {
                 serve(req, res, [&] {
                   res.set_content(
                       "<html><body><h1>Interner Fehler</h1><p>Datenbank nicht erreichbar.</p>"
                       "</body></html>",
                       "text/html; charset=utf-8");
                 });
               });
    server.Get("/kunden/", [&](const httplib::Request& req, httplib::Response& res) {
      serve(req, res, [&] {
        res.set_content("<html><body><h1>Kundenbereich</h1><p>Webalizer</p></body></html>",
                        "text/html; charset=utf-8");
      });
    });
  }

  if (port == 0) {
    port = server.bind_to_any_port(listen);
  } else if (!server.bind_to_port(listen, port)) {
    port = -1;
  }
  if (port <= 0) {
    std::cerr << "Der Dienst kann nicht auf " << listen << " lauschen.\n";
    return 1;
  }
  std::cout << "PORT " << port << std::endl;
  return server.listen_after_bind() ? 0 : 1;
}
