<?php
// Mail script of the contact page: receives the general inquiry form, the parts order form and
// the appointment request of the mobile site, checks the required fields, and sends the inquiry with mail() to the dealer's address from
// qv2mail.conf.php, chosen by the customer number in "empfaenger". The form never names an
// address itself, and no field can add a header: single-line fields with line breaks are
// refused, the visitor's address must be a valid address, and the subject is MIME-encoded.
// On success the visitor is sent to the thank-you page of the same folder: mail.php, or
// mail.htm when the desktop form names ".htm" in "endung" (a classic site has no mail.php).

define('QV2MAIL', true);

const PROMPT = 'Bitte wählen Sie den Betreff Ihrer Mail';
const MAX_LINE = 200;
const MAX_TEXT = 10000;

// Field => label of the general form, of the parts order ("mailtyp" = "Bestellung") and of the
// appointment request ("mailtyp" = "Termin").
const GENERAL_FIELDS = ['betreff' => 'Betreff', 'name' => 'Name', 'mail' => 'Email', 'text' => 'Text an uns'];
const ORDER_FIELDS = [
    's2' => 'Schlüsselnr. Feld 2', 's3' => 'Schlüsselnr. Feld 3', 'hersteller' => 'Hersteller',
    'typ' => 'Typ', 'fi' => 'Fhrzg-IdentNr.', 'kw' => 'KW', 'ccm' => 'Hubraum', 'edat' => 'Erstzulassung',
    'name' => 'Name', 'mail' => 'Email', 'strasse' => 'Strasse', 'plz' => 'PLZ', 'ort' => 'Ort',
    'tel' => 'Tel. tagsüber', 'text' => 'Notiz',
];
const ORDER_REQUIRED = ['s2', 's3', 'name', 'mail', 'strasse', 'plz', 'ort', 'tel', 'text'];
const APPOINTMENT_FIELDS = [
    'betreff' => 'Anliegen', 'name' => 'Name', 'mail' => 'Email', 'tel' => 'Telefon',
    'datum' => 'Wunschtermin', 'text' => 'Notiz',
];

// What differs between the forms: fields, required fields, the reason when the page sends
// none, whether the subject names the chosen "betreff", and the label of the free text.
const FORMS = [
    'Anfrage' => [GENERAL_FIELDS, null, 'Anfrage', true, 'Nachricht'],
    'Bestellung' => [ORDER_FIELDS, ORDER_REQUIRED, 'Teileanfrage', false, 'Notiz'],
    'Termin' => [APPOINTMENT_FIELDS, null, 'Terminanfrage', true, 'Notiz'],
];

function load_config(): array
{
    foreach ([dirname(__DIR__) . '/qv2mail.conf.php', __DIR__ . '/qv2mail.conf.php'] as $file) {
        if (is_file($file)) {
            $config = include $file;
            if (is_array($config)) {
                return $config;
            }
        }
    }
    return [];
}

function fail(int $status, array $problems): void
{
    http_response_code($status);
    header('Content-Type: text/html; charset=utf-8');
    header('Cache-Control: no-store');
    $items = '';
    foreach ($problems as $p) {
        $items .= '<li>' . htmlspecialchars($p, ENT_QUOTES, 'UTF-8') . "</li>\n";
    }
    echo <<<HTML
<!DOCTYPE html>
<html lang="de">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta name="robots" content="noindex, nofollow">
<title>Nachricht nicht gesendet</title>
<style>
body{margin:0;font-family:"Segoe UI",Roboto,"Helvetica Neue",Arial,sans-serif;background:#f3f5f8;color:#1f2933}
.box{max-width:560px;margin:12vh auto;background:#fff;border-radius:8px;padding:28px 32px;
box-shadow:0 4px 18px rgba(0,0,0,.08);border-top:4px solid #c62828}
h1{font-size:1.4em;margin:0 0 12px}ul{padding-left:1.2em}li{margin:4px 0}
a{display:inline-block;margin-top:12px;padding:9px 18px;border-radius:4px;background:#1d4e89;color:#fff;text-decoration:none}
</style>
</head>
<body>
<div class="box">
<h1>Ihre Nachricht wurde nicht gesendet</h1>
<ul>
$items</ul>
<a href="javascript:history.back()">Zurück zum Formular</a>
</div>
</body>
</html>
HTML;
    exit;
}

function field(string $name): string
{
    $v = $_POST[$name] ?? '';
    return is_string($v) ? trim($v) : '';
}

// A MIME encoded word keeps umlauts intact and can never end the header line.
function encode_header(string $text): string
{
    $text = preg_replace('/[\x00-\x1f\x7f]+/', ' ', $text);
    return '=?UTF-8?B?' . base64_encode($text) . '?=';
}

if (($_SERVER['REQUEST_METHOD'] ?? '') !== 'POST') {
    header('Allow: POST');
    fail(405, ['Bitte senden Sie Ihre Nachricht über das Kontaktformular.']);
}

$type = field('mailtyp');
if (!isset(FORMS[$type])) {
    $type = 'Anfrage';
}
[$fields, $required, $default_reason, $subject_names_betreff, $text_label] = FORMS[$type];
$order = $type === 'Bestellung';
$required = $required ?? array_keys($fields);
$values = [];
$problems = [];
foreach ($fields + ['empfaenger' => '', 'grund' => ''] as $name => $label) {
    $value = field($name);
    if (!preg_match('//u', $value)) {
        fail(400, ['Die Nachricht enthält ungültige Zeichen.']);
    }
    $multiline = $name === 'text';
    if (!$multiline && preg_match('/[\r\n\x00]/', $value)) {
        // No form field of ours can hold a line break: this is an attempt to add mail headers.
        fail(400, ['Die Nachricht enthält ungültige Zeichen.']);
    }
    if (strlen($value) > ($multiline ? MAX_TEXT : MAX_LINE)) {
        $problems[] = 'Das Feld "' . $label . '" ist zu lang.';
    }
    $values[$name] = $value;
}
foreach ($required as $name) {
    if ($values[$name] === '' || ($name === 'betreff' && $values[$name] === PROMPT)) {
        $problems[] = $name === 'betreff' ? 'Bitte wählen Sie einen Betreff.'
                                          : 'Bitte füllen Sie das Feld "' . $fields[$name] . '" aus.';
    }
}
if ($values['mail'] !== '' && filter_var($values['mail'], FILTER_VALIDATE_EMAIL) === false) {
    $problems[] = 'Bitte geben Sie eine gültige E-Mail-Adresse an.';
}
if ($order && $values['plz'] !== '' && !preg_match('/^\d{4,5}$/', $values['plz'])) {
    $problems[] = 'Bitte geben Sie eine gültige Postleitzahl an.';
}
if ($problems) {
    fail(400, $problems);
}

$config = load_config();
$key = $values['empfaenger'];
$to = preg_match('/^[0-9A-Za-z]{5}$/', $key) ? ($config['empfaenger'][$key] ?? '') : '';
if (!is_string($to) || filter_var($to, FILTER_VALIDATE_EMAIL) === false) {
    fail(500, ['Das Kontaktformular ist auf diesem Server noch nicht eingerichtet. Bitte rufen Sie uns an.']);
}
$from = $config['absender'] ?? '';
if (!is_string($from) || filter_var($from, FILTER_VALIDATE_EMAIL) === false) {
    $from = $to;
}

$reason = $values['grund'] !== '' ? $values['grund'] : $default_reason;
$subject = $reason . ($subject_names_betreff ? ' - ' . $values['betreff'] : ' (Bestellung)');
$body = $reason . ($order ? ' (Bestellung)' : '') . " über die Internetseite\r\n\r\n";
foreach ($fields as $name => $label) {
    if ($name !== 'text' && $values[$name] !== '') {
        $body .= str_pad($label . ':', 24) . $values[$name] . "\r\n";
    }
}
$body .= "\r\n" . $text_label . ":\r\n" . preg_replace('/\r\n|\r|\n/', "\r\n", $values['text']) . "\r\n";

$headers = [
    'From' => $from,
    'Reply-To' => $values['mail'],
    'MIME-Version' => '1.0',
    'Content-Type' => 'text/plain; charset=UTF-8',
    'Content-Transfer-Encoding' => '8bit',
    'X-Mailer' => 'Karvista qv2mail',
];
if (!mail($to, encode_header($subject), $body, $headers, '-f' . $from)) {
    fail(500, ['Die Nachricht konnte im Moment nicht versendet werden. Bitte versuchen Sie es später noch einmal oder rufen Sie uns an.']);
}
// Only the two extensions of generated pages are taken: the field never names another page.
$thanks = (($_POST['endung'] ?? '') === '.htm') ? 'mail.htm' : 'mail.php';
header('Location: ' . $thanks, true, 303);
