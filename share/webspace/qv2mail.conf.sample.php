<?php
// Configuration of qv2mail.php. Install it as qv2mail.conf.php beside qv2mail.php, or, better, one
// folder above the web root (qv2mail.php looks there first). The recipient of every inquiry comes
// from this file only, never from the form.
if (!defined('QV2MAIL')) {
    // Opened directly in a browser: show nothing.
    http_response_code(404);
    exit;
}
return [
    // Customer number as sent in the form field "empfaenger" => the dealer's mail address.
    'empfaenger' => [
        '00000' => 'info@example.com',
    ],
    // Sender address of the mails; the visitor's address goes into Reply-To.
    'absender' => 'webformular@example.com',
];
