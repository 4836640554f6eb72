// Checks generated pages with structured-data-testing-tool, offline (the pages are read from
// disk, nothing is fetched): each schema.org type found must be a real one, the sharing
// elements must be complete (Facebook and Twitter presets), and the dealer and every car
// must carry the properties search engines need.
//
//   node validate.js dealer PAGE...   the AutoDealer of the start and contact pages
//   node validate.js cars PAGE...     one Car with its Offer per published vehicle
'use strict';
const fs = require('fs');
const { structuredDataTest } = require('structured-data-testing-tool');
const { Facebook, Twitter } = require('structured-data-testing-tool/presets');

const kind = process.argv[2];
const pages = process.argv.slice(3);
if (!['dealer', 'cars'].includes(kind) || pages.length === 0) {
  console.error('Aufruf: node validate.js dealer|cars SEITE...');
  process.exit(2);
}

function dealerTests() {
  const t = (test, expect) => ({ type: 'jsonld', test, expect });
  return [
    t('AutoDealer[0].name'),
    t('AutoDealer[0].address.streetAddress'),
    t('AutoDealer[0].address.postalCode'),
    t('AutoDealer[0].address.addressLocality'),
    t('AutoDealer[0].telephone'),
    t('AutoDealer[0].email'),
    t('AutoDealer[0].url'),
    t('AutoDealer[0].openingHoursSpecification[0].opens'),
    t('AutoDealer[0].openingHoursSpecification[0].closes'),
    t('AutoDealer[0].openingHoursSpecification[0].dayOfWeek[0]'),
  ];
}

function carTests(count) {
  const tests = [];
  for (let i = 0; i < count; ++i) {
    const t = (path, expect) => ({ type: 'jsonld', test: `Car[${i}].${path}`, expect });
    tests.push(t('name'), t('brand.name'), t('model'), t('itemCondition'), t('image'),
               t('offers.priceCurrency', 'EUR'), t('offers.price'),
               t('offers.availability', 'https://schema.org/InStock'), t('offers.seller.name'));
  }
  return tests;
}

async function check(page) {
  const html = fs.readFileSync(page, 'utf8');
  const first = await structuredDataTest(html, { auto: false }).catch((e) => e.res);
  const cars = (first.structuredData.jsonld.Car || []).length;
  if (kind === 'cars' && cars === 0) return [`${page}: kein Fahrzeug (Car) gefunden`];
  const options = {
    presets: [Facebook, Twitter],
    schemas: kind === 'dealer' ? ['jsonld:AutoDealer'] : ['jsonld:Car'],
    tests: kind === 'dealer' ? dealerTests() : carTests(cars),
  };
  const res = await structuredDataTest(html, options).catch((e) => e.res || e);
  if (!res.failed) return [`${page}: ${res.message || res}`];
  const problems = res.failed.map((f) => `${page}: ${f.test}: ${f.error ? f.error.message : ''}`);
  if (problems.length === 0)
    console.log(`${page}: ${res.passed.length} Prüfungen bestanden` +
                (kind === 'cars' ? `, ${cars} Fahrzeuge` : ''));
  return problems;
}

(async () => {
  let problems = [];
  for (const page of pages) problems = problems.concat(await check(page));
  for (const p of problems) console.error(p);
  process.exit(problems.length === 0 ? 0 : 1);
})();
