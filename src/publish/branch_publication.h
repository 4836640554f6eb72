#pragma once

#include <memory>

#include "base/interaction.h"
#include "base/progress.h"
#include "generator/generation_context.h"
#include "publish/publish_hooks.h"
#include "publish/site_publish_hooks.h"
#include "publish/site_publisher.h"

namespace karvista::generator {
class PictureScaler;
}
namespace karvista::store {
class SiteDataModule;
}

namespace karvista::publish {

class PasswordStore;

// "Senden" and "Datensicherung empfangen" for the data module's current branch, with every
// part bound: the generator, the branch's tables, the account service and one FTP session.
// The command-line tool uses it as it stands; the connection window passes its own parts.
class BranchPublication {
 public:
  struct Parts {
    base::Interaction& interaction;
    base::Progress& progress;
    // The keyring for an own account's password; nullptr: it is asked for every time.
    PasswordStore* passwords = nullptr;
    ConnectionControl* connection = nullptr;
    // The editor's part in the generation run; nullptr: the data module alone.
    generator::GenerationHost* generation_host = nullptr;
  };

  BranchPublication(store::SiteDataModule& data, Parts parts);
  ~BranchPublication();

  // The checks before publishing; a failure has been shown and returns false.
  bool CheckBeforePublishing();
  // The publication run; true when it completed. Every message has been shown.
  bool Publish();
  // The restore of the last backup (the confirmation is the caller's); true when done.
  bool Restore();

  SitePublisher& publisher() { return *publisher_; }
  const GeneratorSiteGeneration& generation() const { return generation_; }

 private:
  store::SiteDataModule& data_;
  Parts parts_;
  DataModuleGenerationHost own_host_;
  std::unique_ptr<generator::PictureScaler> scaler_;
  GeneratorSiteGeneration generation_;
  DataModuleSiteTables tables_;
  std::unique_ptr<PublishContext> context_;
  std::unique_ptr<SitePublisher> publisher_;
};

}  // namespace karvista::publish
