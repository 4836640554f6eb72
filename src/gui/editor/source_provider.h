#pragma once

#include <QString>

namespace karvista::store {
class SiteDataModule;
}
namespace karvista::base {
class Interaction;
}

namespace karvista::gui {

class DataSource;

// Hands out the one data source of each table object of the data module ("TableNeu").
class SourceProvider {
 public:
  virtual ~SourceProvider() = default;
  // nullptr for an unknown table object.
  virtual DataSource* Source(const QString& table_object) = 0;
  virtual store::SiteDataModule& data() = 0;
  virtual base::Interaction& interaction() = 0;
};

}  // namespace karvista::gui
