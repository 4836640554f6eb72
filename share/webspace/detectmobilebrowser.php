<?php
// Included by every published page before any output. The pages decide between the desktop and
// the mobile site with Mobile_Detect::isMobile(); phones and tablets both count as mobile.

// The page prologue reads $_GET['view'] and $_COOKIE['desktop'] directly. Under PHP 8 a missing
// key would print a warning before the redirect header and so break the redirect; give both keys
// an empty default here instead.
if (!isset($_GET['view'])) {
    $_GET['view'] = '';
}
if (!isset($_COOKIE['desktop'])) {
    $_COOKIE['desktop'] = '';
}

class Mobile_Detect
{
    // Phones: the common engines and brands; "Mobile" alone catches most phone browsers.
    private const PHONE_PATTERN = '/iPhone|iPod|Android.*Mobile|Windows Phone|IEMobile|BlackBerry|BB10'
        . '|webOS|Opera Mini|Opera Mobi|Mobile Safari|Fennec|Kindle|Silk|Symbian|Nokia|SamsungBrowser.*Mobile'
        . '|Mobile.*Firefox|\bMobile\b|Phone/i';
    // Tablets: iPads, Android without "Mobile", and the usual tablet brands.
    private const TABLET_PATTERN = '/iPad|Android(?!.*Mobile)|Tablet|PlayBook|Kindle|Silk|Nexus (7|9|10)'
        . '|SM-T\d|GT-P\d|Xoom|KFAPWI/i';

    private string $userAgent;
    private array $headers;

    public function __construct(?array $headers = null, ?string $userAgent = null)
    {
        $this->headers = $headers ?? $_SERVER;
        $this->userAgent = $userAgent ?? (string)($this->headers['HTTP_USER_AGENT'] ?? '');
    }

    public function setUserAgent(string $userAgent): void
    {
        $this->userAgent = $userAgent;
    }

    public function getUserAgent(): string
    {
        return $this->userAgent;
    }

    public function isMobile(): bool
    {
        // Proxies of phone networks announce themselves by these headers even with odd agents.
        if (isset($this->headers['HTTP_X_WAP_PROFILE']) || isset($this->headers['HTTP_PROFILE'])) {
            return true;
        }
        return $this->isPhone() || $this->isTablet();
    }

    public function isTablet(): bool
    {
        return $this->userAgent !== '' && preg_match(self::TABLET_PATTERN, $this->userAgent) === 1;
    }

    public function isPhone(): bool
    {
        if ($this->userAgent === '' || $this->isTablet()) {
            return false;
        }
        return preg_match(self::PHONE_PATTERN, $this->userAgent) === 1;
    }
}
