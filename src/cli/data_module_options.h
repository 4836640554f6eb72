#pragma once

#include "base/ini_file.h"
#include "base/paths.h"
#include "cli/command_registry.h"
#include "generator/server_files.h"
#include "generator/site_generator.h"
#include "richtext/font_conversion.h"
#include "store/schema_upgrade.h"
#include "store/site_data_module.h"

namespace karvista::cli {

// How the commands open a branch's data module, as the desktop program does: questions and
// messages through the command's interaction, the generated site cleared where a branch
// change asks for it, and the data raised to the current schema first where it is older.
// settings must outlive the data module.
inline store::SiteDataModule::Options DataModuleOptions(base::IniFile& settings,
                                                        CommandContext& context) {
  store::SiteDataModule::Options options;
  options.interaction = &context.interaction;
  options.site_cleaner = [] { generator::ClearSiteDirectory(base::SiteDirectory()); };
  options.schema_upgrade = [&settings](base::Progress& progress) {
    store::RunSchemaUpgrade(base::ProgramDirectory(), settings, progress,
                            {&richtext::ConvertRichTextFontsInText, &generator::BcryptHash});
  };
  return options;
}

}  // namespace karvista::cli
