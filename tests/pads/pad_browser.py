#!/usr/bin/python3
"""Drives the pad page in headless Chromium at a phone's size.

usage: pad_browser.py URL PLAYER ANSWER_TEXT VITALITY_AFTER SHOT_PREFIX

Opens URL, takes PLAYER's seat, waits for the question, presses the button
showing ANSWER_TEXT, then waits until the pad shows VITALITY_AFTER (the test
sets it once the press arrived; "-" waits for nothing). Then reloads the page, which must come back
as the same player without choosing. Screenshots: SHOT_PREFIX-choose.png,
SHOT_PREFIX-question.png, SHOT_PREFIX-after.png. Exit 0 when all of it happened.
"""
import sys

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support import expected_conditions as ec
from selenium.webdriver.support.ui import WebDriverWait

url, player, answer, vitality, shots = sys.argv[1:6]

options = webdriver.ChromeOptions()
options.binary_location = "/usr/bin/chromium"
for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
            "--no-first-run", "--disable-extensions", "--lang=ja"):
    options.add_argument(arg)
options.add_experimental_option("mobileEmulation", {
    "deviceMetrics": {"width": 390, "height": 844, "pixelRatio": 1.0, "touch": True},
    "userAgent": "Mozilla/5.0 (Linux; Android 13; Pixel 7) AppleWebKit/537.36 "
                 "(KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36",
})
driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
try:
    wait = WebDriverWait(driver, 30)
    driver.get(url)
    seat = wait.until(ec.element_to_be_clickable((By.ID, "player" + player)))
    driver.save_screenshot(shots + "-choose.png")
    seat.click()
    wait.until(lambda d: d.find_element(By.ID, "pad").is_displayed()
               and d.find_elements(By.XPATH, "//button[@class='answer']/span[@class='text'][text()='%s']" % answer))
    driver.save_screenshot(shots + "-question.png")
    button = driver.find_element(By.XPATH, "//span[@class='text'][text()='%s']/.." % answer)
    button.click()
    if vitality != "-":
        wait.until(ec.text_to_be_present_in_element((By.ID, "vitality"), vitality))
    driver.save_screenshot(shots + "-after.png")
    name = driver.find_element(By.ID, "name").text
    if vitality == "-":
        vitality = driver.find_element(By.ID, "vitality").text
    driver.refresh()
    wait.until(lambda d: d.find_element(By.ID, "pad").is_displayed()
               and d.find_element(By.ID, "name").text == name
               and vitality in d.find_element(By.ID, "vitality").text)
finally:
    driver.quit()
