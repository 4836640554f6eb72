// Stand-in for the partner network's campaign service: hands out the campaigns of a dealer
// ("QMX-Web Aktionen", web pages and info boxes) and takes back the dealer's switches. It speaks
// the protocol described in src/editor/campaigns.h. A hoster can run it for a test network;
// the tests run it on loopback.
//
//   karvista-campaign-service --config FILE [--listen 127.0.0.1] [--port 0]
//
// Prints "PORT <n>" once it listens. The configuration file:
//
//   [Dienst]
//   protokoll=schalter.log       ; every switch taken: "<dealer>\t<kind>\t<id>\t<name>\t<0|1>"
//                                ; (relative to the config file)
//
//   [Haendler 10001HAUPTSITZ001] ; one section per dealer identifier
//   webseite=3|Frühjahrs-Check|1 ; id|name|aktiv, in list order
//   infobox=7|Reifenwechsel|0
//
// Endpoints: GET /aktionen?haendler=ID the lists (404 for an unknown dealer); POST /aktionen
// the switches (application/xml), matched by kind, ID and name together; a switch for a
// campaign the dealer does not have is answered as refused. The switches are kept for the
// run, so a later GET shows them.
//
// Faulty answers for the client's failure paths, each for GET and POST:
//   /kaputt/aktionen   truncated XML           /fehler/aktionen   503
//   /doctype/aktionen  a document with a DTD   /fremd/aktionen    the lists of another dealer
//   /gross/aktionen    more than a megabyte

#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Campaign {
  long long id = 0;
  std::string name;
  bool active = false;
};

struct Dealer {
  std::vector<Campaign> web_pages;
  std::vector<Campaign> info_boxes;
  std::vector<Campaign>& Of(const std::string& kind) {
    return kind == "webseiten" ? web_pages : info_boxes;
  }
};

const char* const kKinds[] = {"webseiten", "infoboxen"};

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

bool ParseCampaign(const std::string& value, Campaign* c) {
  const auto a = value.find('|');
  const auto b = value.rfind('|');
  if (a == std::string::npos || b == a) return false;
  try {
    c->id = std::stoll(value.substr(0, a));
  } catch (...) {
    return false;
  }
  c->name = Trim(value.substr(a + 1, b - a - 1));
  c->active = Trim(value.substr(b + 1)) == "1";
  return true;
}

bool ReadConfig(const std::string& path, std::map<std::string, Dealer>* dealers, std::string* log) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line, current;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      current = Trim(line.substr(1, line.size() - 2));
      if (current.rfind("Haendler ", 0) == 0) (*dealers)[Trim(current.substr(9))];
      continue;
    }
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = Trim(line.substr(0, eq));
    const std::string value = Trim(line.substr(eq + 1));
    if (current == "Dienst" && key == "protokoll") {
      *log = value;
    } else if (current.rfind("Haendler ", 0) == 0) {
      Campaign c;
      if (!ParseCampaign(value, &c)) continue;
      Dealer& d = (*dealers)[Trim(current.substr(9))];
      if (key == "webseite") d.web_pages.push_back(c);
      if (key == "infobox") d.info_boxes.push_back(c);
    }
  }
  return true;
}

std::string ListXml(const std::string& dealer_id, const Dealer& d) {
  pugi::xml_document doc;
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  pugi::xml_node root = doc.append_child("aktionen");
  root.append_attribute("haendler") = dealer_id.c_str();
  for (const char* kind : kKinds) {
    pugi::xml_node group = root.append_child(kind);
    for (const Campaign& c : std::string(kind) == "webseiten" ? d.web_pages : d.info_boxes) {
      pugi::xml_node n = group.append_child("aktion");
      n.append_attribute("id") = c.id;
      n.append_attribute("name") = c.name.c_str();
      n.append_attribute("aktiv") = c.active ? "1" : "0";
    }
  }
  std::ostringstream out;
  doc.save(out);
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  std::string config, listen = "127.0.0.1";
  int port = 0;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--config") {
      config = argv[i + 1];
    } else if (a == "--listen") {
      listen = argv[i + 1];
    } else if (a == "--port") {
      port = std::atoi(argv[i + 1]);
    } else {
      std::cerr << "Unbekannte Option " << a << "\n";
      return 2;
    }
  }
  std::map<std::string, Dealer> dealers;
  std::string log;
  if (config.empty() || !ReadConfig(config, &dealers, &log)) {
    std::cerr << "Die Konfiguration kann nicht gelesen werden: " << config << "\n";
    return 2;
  }
  if (!log.empty() && std::filesystem::path(log).is_relative())
    log = (std::filesystem::path(config).parent_path() / log).string();

  std::mutex mutex;
  httplib::Server server;
  const std::string xml = "application/xml; charset=utf-8";

  server.Get("/aktionen", [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard<std::mutex> lock(mutex);
    const std::string id = req.get_param_value("haendler");
    auto it = dealers.find(id);
    if (it == dealers.end()) {
      res.status = 404;
      res.set_content("<fehler>Unbekannter Händler</fehler>", xml);
      return;
    }
    res.set_content(ListXml(id, it->second), xml);
  });

  server.Post("/aktionen", [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard<std::mutex> lock(mutex);
    pugi::xml_document doc;
    if (!doc.load_buffer(req.body.data(), req.body.size()) ||
        std::string(doc.document_element().name()) != "schalter") {
      res.status = 400;
      res.set_content("<fehler>Keine Schalter</fehler>", xml);
      return;
    }
    const pugi::xml_node root = doc.document_element();
    const std::string id = root.attribute("haendler").value();
    auto it = dealers.find(id);
    if (it == dealers.end()) {
      res.status = 404;
      res.set_content("<fehler>Unbekannter Händler</fehler>", xml);
      return;
    }
    pugi::xml_document answer;
    pugi::xml_node result = answer.append_child("ergebnis");
    result.append_attribute("haendler") = id.c_str();
    int taken = 0;
    std::ofstream out;
    if (!log.empty()) out.open(log, std::ios::app);
    for (const char* kind : kKinds) {
      for (const pugi::xml_node& n : root.child(kind).children("aktion")) {
        const long long cid = n.attribute("id").as_llong();
        const std::string name = n.attribute("name").value();
        const bool active = std::string(n.attribute("aktiv").value()) == "1";
        Campaign* match = nullptr;
        for (Campaign& c : it->second.Of(kind))
          if (c.id == cid && c.name == name) match = &c;
        if (!match) {
          pugi::xml_node refused = result.append_child("abgelehnt");
          refused.append_attribute("art") = kind;
          refused.append_attribute("id") = cid;
          refused.append_attribute("name") = name.c_str();
          continue;
        }
        match->active = active;
        ++taken;
        if (out) out << id << '\t' << kind << '\t' << cid << '\t' << name << '\t' << active << '\n';
      }
    }
    result.append_attribute("angenommen") = taken;
    std::ostringstream body;
    answer.save(body);
    res.set_content(body.str(), xml);
  });

  const auto faulty =
      [&](const std::string& prefix,
          const std::function<void(const httplib::Request&, httplib::Response&)>& answer) {
        server.Get(prefix + "/aktionen", answer);
        server.Post(prefix + "/aktionen", answer);
      };
  faulty("/kaputt", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content("<?xml version=\"1.0\"?><aktionen haendler=\"x\"><webseiten><aktion id=", xml);
  });
  faulty("/fehler", [&](const httplib::Request&, httplib::Response& res) {
    res.status = 503;
    res.set_content("<fehler>Wartung</fehler>", xml);
  });
  faulty("/doctype", [&](const httplib::Request& req, httplib::Response& res) {
    const std::string id = req.has_param("haendler") ? req.get_param_value("haendler") : "";
    res.set_content(
        "<?xml version=\"1.0\"?>\n<!DOCTYPE aktionen [<!ENTITY geheim SYSTEM "
        "\"file:///etc/passwd\">]>\n<aktionen haendler=\"" +
            id + "\"><webseiten><aktion id=\"1\" name=\"&geheim;\" aktiv=\"1\"/></webseiten>" +
            "<infoboxen/></aktionen>",
        xml);
  });
  faulty("/fremd", [&](const httplib::Request&, httplib::Response& res) {
    Dealer other;
    other.web_pages.push_back({1, "Fremde Aktion", true});
    res.set_content(ListXml("99999FREMD001", other), xml);
  });
  faulty("/gross", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content("<aktionen>" + std::string(1100 * 1024, ' ') + "</aktionen>", xml);
  });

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
